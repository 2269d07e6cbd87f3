/*
 * Implements the clock interface twice and keeps the process-wide instance: RealClock reads
 * steady_clock and localtime_r, while FakeClock keeps a millisecond counter that moves only
 * through Advance or sleeps of its main thread. FakeClock turns that counter into calendar time by
 * adding it to a seconds-since-1970 base, with DaysFromCivil and FromEpoch converting between
 * dates and day counts. Background threads sleeping on the fake clock register a Sleeper on their
 * stack. Settle marks the due ones woken, counts them in busy_ and waits until each has slept
 * again or ended.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

#include "platform/console.h"

namespace platform {

namespace {
std::unique_ptr<Clock> g_clock;

// Civil date <-> days since 1970-01-01 (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Counts years from March so the leap day falls last; traced, 1970-01-01 gives y 1969, era 4,
  // doy 306 and a result of 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalTime FromEpoch(int64_t secs, int ms) {
  // Floor division for times before 1970: secs -1 gives days -1 and rem 86399, that is 23:59:59 on
  // the day before.
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t rem = secs - days * 86400;
  LocalTime t;
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t.day = int(doy - (153 * mp + 2) / 5 + 1);
  t.month = int(mp < 10 ? mp + 3 : mp - 9);
  t.year = int(yoe + era * 400 + (t.month <= 2));
  t.hour = int(rem / 3600);
  t.minute = int(rem / 60 % 60);
  t.second = int(rem % 60);
  t.millisecond = ms;
  // Because % keeps the sign, days -1 gives (-1 + 11) % 7 = 3.
  t.weekday = int((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

// Wakes a thread that ends while the fake clock counts it as busy.
struct BackgroundMark {
  FakeClock* clock = nullptr;
  // Runs at thread exit, so a woken thread that ends without sleeping again still lowers busy_,
  // and Settle stops waiting for it.
  ~BackgroundMark() {
    if (clock) clock->BackgroundDone();
  }
};
thread_local BackgroundMark t_mark;
}  // namespace

int64_t SecondsSince1970(const LocalTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 + t.second;
}

int64_t RealClock::MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalTime RealClock::Local() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t tt = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  t.weekday = tm.tm_wday;
  return t;
}

void RealClock::Sleep(int ms, const std::atomic<bool>* cancel) {
  if (ms <= 0) return;
  if (!cancel) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  // One sleep, not a poll of the flag: an idle program must not wake often.
  std::unique_lock lock(m_);
  // The predicate is checked under m_ before waiting and after each wake, so a spurious wake-up
  // does not end the sleep early.
  cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return cancel->load(); });
}

void RealClock::WakeSleepers() {
  // Under the lock: a sleeper between its look at the flag and its wait
  // cannot miss the notification.
  std::lock_guard lock(m_);
  cv_.notify_all();
}

FakeClock::FakeClock(LocalTime start)
    : epochSeconds_(SecondsSince1970(start)), startMs_(start.millisecond), main_(std::this_thread::get_id()) {}

int64_t FakeClock::MonotonicMs() {
  std::lock_guard lock(m_);
  return now_;
}

LocalTime FakeClock::Local() {
  std::lock_guard lock(m_);
  // With startMs_ 500 and now_ 700, ms is 1200: one second past epochSeconds_, millisecond 200.
  int64_t ms = now_ + startMs_;
  return FromEpoch(epochSeconds_ + ms / 1000, int(ms % 1000));
}

void FakeClock::SetLocal(const LocalTime& t) {
  std::lock_guard lock(m_);
  // Leaves now_ alone and moves the base instead: with now_ 2500 and t.millisecond 100, the base
  // becomes t minus 2 s and startMs_ -400, so Local returns t.
  epochSeconds_ = SecondsSince1970(t) - now_ / 1000;
  startMs_ = t.millisecond - int(now_ % 1000);
}

void FakeClock::SetMainThread(std::thread::id id) {
  std::lock_guard lock(m_);
  main_ = id;
}

void FakeClock::BackgroundDone() {
  std::lock_guard lock(m_);
  if (busy_ > 0) --busy_;
  t_mark.clock = nullptr;
  cv_.notify_all();
}

void FakeClock::Settle(std::unique_lock<std::mutex>& lock) {
  for (Sleeper* s : sleepers_)
    if (!s->woken && s->wake <= now_) {
      s->woken = true;
      ++busy_;
    }
  cv_.notify_all();
  // Bounded in real time, so that a stuck thread cannot hang a test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // wait_until releases m_ while waiting, so woken threads can take it in Sleep or BackgroundDone.
  cv_.wait_until(lock, deadline, [&] { return busy_ == 0; });
}

void FakeClock::Advance(int64_t ms) {
  std::unique_lock lock(m_);
  if (ms > 0) now_ += ms;
  Settle(lock);
}

void FakeClock::Sleep(int ms, const std::atomic<bool>* cancel) {
  std::unique_lock lock(m_);
  if (std::this_thread::get_id() == main_) {
    if (ms > 0) now_ += ms;
    Settle(lock);
    return;
  }
  // A background thread: going to sleep ends its busy spell.
  if (t_mark.clock == this) {
    if (busy_ > 0) --busy_;
    t_mark.clock = nullptr;
    cv_.notify_all();
  }
  Sleeper me{now_ + (ms > 0 ? ms : 0)};
  if (me.wake <= now_) return;
  // me lives on this stack and is erased from sleepers_ before return; the 2 ms real-time poll
  // also notices the cancel flag without a notification.
  sleepers_.push_back(&me);
  while (!me.woken && !(cancel && cancel->load()))
    cv_.wait_for(lock, std::chrono::milliseconds(2));
  std::erase(sleepers_, &me);
  if (me.woken) t_mark.clock = this;  // busy until it sleeps again or ends
}

size_t FakeClock::Sleepers() {
  std::lock_guard lock(m_);
  return sleepers_.size();
}

void FakeClock::WakeSleepers() {
  std::lock_guard lock(m_);
  cv_.notify_all();
}

Clock& TheClock() {
  // Installs a RealClock on first use, and again after SetClock(nullptr).
  if (!g_clock) g_clock = std::make_unique<RealClock>();
  return *g_clock;
}

void SetClock(std::unique_ptr<Clock> clock) { g_clock = std::move(clock); }

FakeClock* TheFakeClock() { return dynamic_cast<FakeClock*>(&TheClock()); }

int64_t NowMs() { return TheClock().MonotonicMs(); }
LocalTime Now() { return TheClock().Local(); }
void SleepMs(int ms) {
  FlushBeforeWait();
  TheClock().Sleep(ms, nullptr);
}
void SleepMsUnless(int ms, const std::atomic<bool>& stop) {
  FlushBeforeWait();
  TheClock().Sleep(ms, &stop);
}
void WakeSleepers() { TheClock().WakeSleepers(); }

}  // namespace platform
