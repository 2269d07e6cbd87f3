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

struct ClockState {
  std::mutex control;  // StartClock/StopClock only, never held by the thread
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  std::atomic<bool> firstShown{false};  // the thread has written row 1 once
  std::atomic<bool> redraw{false};      // row 1 was wiped: write even within the same second
};
ClockState g_clock;

constexpr const char* kDaysGerman[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
constexpr const char* kDaysEnglish[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

void ClockThread() {
  int lastSecond = -1;
  while (!g_clock.stop.load()) {
    platform::LocalTime t = platform::Now();
    while (t.second == lastSecond && !g_clock.stop.load() && !g_clock.redraw.load()) {
      platform::SleepMsUnless(32, g_clock.stop);
      t = platform::Now();
    }
    if (g_clock.stop.load()) break;
    lastSecond = t.second;
    g_clock.redraw = false;
    const uint8_t attr = tui::Color(tui::kScreenColor);
    const std::string time = ClockTimeText(t);
    platform::Console& con = platform::TheConsole();
    con.WriteText(tui::ScreenCols() - static_cast<int>(time.size()), 1, time, attr);
    con.WriteText(2, 1, ClockDateText(t), attr);
    con.Flush();
    g_clock.firstShown = true;
    if (!g_clock.stop.load()) platform::SleepMsUnless(200, g_clock.stop);
  }
  // Hand the fake clock back its bookkeeping, so that a test's Advance does
  // not wait for a thread that is gone.
  if (platform::FakeClock* fake = platform::TheFakeClock()) fake->BackgroundDone();
}

}  // namespace

std::string ClockTimeText(const platform::LocalTime& t) {
  return tui::Pad2(t.hour) + ":" + tui::Pad2(t.minute) + ":" + tui::Pad2(t.second);
}

std::string ClockDateText(const platform::LocalTime& t) {
  const int wd = (t.weekday % 7 + 7) % 7;
  std::string s = tui::English() ? kDaysEnglish[wd] : kDaysGerman[wd];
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
  g_clock.thread = std::thread(ClockThread);
  // Row 1 shows the time when StartClock returns: the screen is complete
  // for whoever looks next (tests on the fake clock above all).
  while (!g_clock.firstShown.load() && !g_clock.stop.load()) std::this_thread::yield();
}

void StopClock() {
  std::lock_guard lock(g_clock.control);
  if (!g_clock.running.load()) return;
  g_clock.stop = true;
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

void RedrawClock() { g_clock.redraw = true; }

}  // namespace core
