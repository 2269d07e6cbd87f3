// Every clock read and every sleep of the programs goes through here, so that
// tests can replace real time by a fake clock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

struct LocalTime {
  int year = 2001, month = 12, day = 6;
  int hour = 9, minute = 5, second = 7, millisecond = 0;
  int weekday = 4;  // 0 Sunday … 6 Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t MonotonicMs() = 0;
  virtual LocalTime Local() = 0;
  // Sleeps ms milliseconds; returns early when *cancel becomes true and
  // WakeSleepers is called after it.
  virtual void Sleep(int ms, const std::atomic<bool>* cancel) = 0;
  // Sleepers with a cancel flag look at it at once.
  virtual void WakeSleepers() = 0;
};

// The real clock: steady_clock and the local time zone.
class RealClock : public Clock {
 public:
  int64_t MonotonicMs() override;
  LocalTime Local() override;
  void Sleep(int ms, const std::atomic<bool>* cancel) override;
  void WakeSleepers() override;

 private:
  std::mutex m_;
  std::condition_variable cv_;
};

// Time that moves only when asked to or when the main thread (the one that
// created the clock) sleeps. Background threads sleeping on it wake when the
// fake time reaches their wake-up time; they never move it themselves.
// Advance returns once every thread it woke is asleep again or has ended, so
// a test sees their screen output deterministically.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = LocalTime{});
  int64_t MonotonicMs() override;
  LocalTime Local() override;
  void Sleep(int ms, const std::atomic<bool>* cancel) override;
  void WakeSleepers() override;

  void Advance(int64_t ms);
  void SetLocal(const LocalTime& t);  // jumps the calendar time (not the monotonic one)
  void SetMainThread(std::thread::id id);
  // Background-thread bookkeeping (used by the sleep path and thread exit).
  void BackgroundDone();
  // Background threads asleep now (tests wait for a thread to be asleep).
  size_t Sleepers();

 private:
  struct Sleeper {
    int64_t wake;
    bool woken = false;
  };
  void Settle(std::unique_lock<std::mutex>& lock);
  std::mutex m_;
  std::condition_variable cv_;
  int64_t now_ = 0;
  int64_t epochSeconds_;  // local calendar time at now_ == 0, as seconds since 1970 (UTC arithmetic)
  int startMs_ = 0;
  std::thread::id main_;
  std::vector<Sleeper*> sleepers_;
  int busy_ = 0;  // woken background threads not yet asleep again
};

Clock& TheClock();
void SetClock(std::unique_ptr<Clock> clock);  // nullptr → real clock
// The fake clock if one is installed, else nullptr.
FakeClock* TheFakeClock();

// Seconds from 1 January 1970 00:00 to the date and time of t, both counted
// in local time (no time zone), on the Gregorian calendar in both directions.
int64_t SecondsSince1970(const LocalTime& t);

// Shorthands.
int64_t NowMs();
LocalTime Now();
void SleepMs(int ms);
// Sleeps until ms have passed or stop is true and WakeSleepers was called
// after setting it (not from a signal handler: it takes a lock).
void SleepMsUnless(int ms, const std::atomic<bool>& stop);
void WakeSleepers();

}  // namespace platform
