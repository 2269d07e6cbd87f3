#include "calendar/calendar_clock.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "calendar/stardate.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "tui/screen.h"

namespace calendar {

namespace {

constexpr int kTickMs = 100;

struct ClockState {
  std::thread thread;
  std::atomic<bool> calendarClosed{true};  // the calendar-open flag: set = closed
  std::atomic<bool> firstShown{false};
};
ClockState g_clock;

// Runs on its own thread: everything it needs is passed in, and it writes
// only through the console, which serialises its cells.
void CalendarClock(uint8_t textAttr, uint8_t blankAttr) {
  platform::Console& con = platform::TheConsole();
  std::string shown;
  while (!g_clock.calendarClosed.load()) {
    const std::string text = StardateText(platform::Now());
    if (text != shown) {
      con.WriteText(kStardateColumn, 1, text, textAttr);
      con.Flush();
      shown = text;
    }
    g_clock.firstShown = true;
    platform::SleepMsUnless(kTickMs, g_clock.calendarClosed);
  }
  con.WriteText(kStardateColumn, 1, std::string(kStardateWidth, ' '), blankAttr);
  con.Flush();
}

}  // namespace

void StartCalendarClock() {
  if (g_clock.thread.joinable()) return;
  g_clock.calendarClosed = false;
  g_clock.firstShown = false;
  g_clock.thread = std::thread(CalendarClock, tui::Color(tui::kCounterColor), tui::Color(tui::kScreenColor));
  while (!g_clock.firstShown.load()) std::this_thread::yield();
}

void StopCalendarClock() {
  g_clock.calendarClosed = true;
  platform::WakeSleepers();  // out of its sleep now, not at the end of the tick
  if (g_clock.thread.joinable()) g_clock.thread.join();
}

bool CalendarClockRunning() { return g_clock.thread.joinable(); }

}  // namespace calendar
