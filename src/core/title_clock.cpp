#include "core/title_clock.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

namespace {

// What the clock writes with. Taken on the main thread, because the
// colours, the width and the language belong to it.
struct ClockLook {
  platform::Console* console = nullptr;
  uint8_t attr = 0x07;
  int cols = 80;
  bool english = false;
};

ClockLook CurrentLook() {
  return ClockLook{&platform::TheConsole(), tui::Color(tui::kScreenColor), tui::ScreenCols(), tui::English()};
}

struct ClockState {
  std::mutex control;  // StartClock/StopClock only, never held by the thread
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  std::atomic<bool> firstShown{false};  // the thread has written row 1 once
  // One writer of row 1 at a time (the thread's tick, RedrawClock), so that
  // an older time never lands after a newer one.
  std::mutex write;
  ClockLook look;  // under write
};
ClockState g_clock;

constexpr const char* kDaysGerman[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
constexpr const char* kDaysEnglish[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

// Caller holds g_clock.write.
void WriteClock(const ClockLook& look, const platform::LocalTime& t) {
  const std::string time = ClockTimeText(t);
  look.console->WriteText(look.cols - static_cast<int>(time.size()), 1, time, look.attr);
  look.console->WriteText(2, 1, ClockDateText(t, look.english), look.attr);
}

// Wakes once a second, at the start of the second, and writes the time: the
// only periodic work of the idle program.
void ClockThread() {
  int lastSecond = -1;
  while (!g_clock.stop.load()) {
    platform::LocalTime t;
    {
      std::lock_guard lock(g_clock.write);
      t = platform::Now();
      if (t.second != lastSecond) {
        lastSecond = t.second;
        WriteClock(g_clock.look, t);
        g_clock.look.console->Flush();
      }
    }
    g_clock.firstShown = true;
    platform::SleepMsUnless(1000 - t.millisecond, g_clock.stop);
  }
  // Hand the fake clock back its bookkeeping, so that a test's Advance does
  // not wait for a thread that is gone.
  if (platform::FakeClock* fake = platform::TheFakeClock()) fake->BackgroundDone();
}

}  // namespace

std::string ClockTimeText(const platform::LocalTime& t) {
  return tui::Pad2(t.hour) + ":" + tui::Pad2(t.minute) + ":" + tui::Pad2(t.second);
}

std::string ClockDateText(const platform::LocalTime& t) { return ClockDateText(t, tui::English()); }

std::string ClockDateText(const platform::LocalTime& t, bool english) {
  const int wd = (t.weekday % 7 + 7) % 7;
  std::string s = english ? kDaysEnglish[wd] : kDaysGerman[wd];
  s += ", " + tui::Pad2(t.day) + "." + tui::Pad2(t.month) + "." + std::to_string(t.year);
  s.resize(22, ' ');
  return s;
}

void StartClock() {
  std::lock_guard lock(g_clock.control);
  if (g_clock.running.load()) return;
  g_clock.stop = false;
  g_clock.running = true;
  g_clock.firstShown = false;
  {
    std::lock_guard write(g_clock.write);
    g_clock.look = CurrentLook();
  }
  g_clock.thread = std::thread(ClockThread);
  // Row 1 shows the time when StartClock returns: the screen is complete
  // for whoever looks next (tests on the fake clock above all).
  while (!g_clock.firstShown.load() && !g_clock.stop.load()) std::this_thread::yield();
}

void StopClock() {
  std::lock_guard lock(g_clock.control);
  if (!g_clock.running.load()) return;
  g_clock.stop = true;
  platform::WakeSleepers();
  if (g_clock.thread.joinable()) {
    if (g_clock.thread.get_id() == std::this_thread::get_id())
      g_clock.thread.detach();
    else
      g_clock.thread.join();
  }
  g_clock.running = false;
}

bool ClockRunning() { return g_clock.running.load(); }

void RequestClockStop() { g_clock.stop = true; }

void RedrawClock() {
  if (!g_clock.running.load()) return;
  // Written here rather than by the thread, so that row 1 is complete when
  // the caller's drawing is; the look is taken again with it.
  std::lock_guard lock(g_clock.write);
  g_clock.look = CurrentLook();
  WriteClock(g_clock.look, platform::Now());
}

}  // namespace core
