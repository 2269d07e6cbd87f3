/*
 * Draws the calendar window and runs its keys. ShowCalendar closes every window, opens the
 * calendar frame and hands over to CalendarLoop. CalendarLoop keeps the month shown in the middle,
 * redraws the three months through DrawCalendar and DrawMonth only when that month changes, and
 * keeps the stardate clock running through a ClockGuard for as long as it runs. Afterwards the
 * main screen is drawn again with the list's current address.
 */
#include "calendar/calendar_view.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "calendar/calendar_clock.h"
#include "calendar/date_holidays.h"
#include "calendar/date_names.h"
#include "calendar/holiday_list.h"
#include "calendar/today_info.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace calendar {

namespace {

constexpr std::array<std::string_view, 7> kWeekdaysGerman = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
constexpr std::array<std::string_view, 7> kWeekdaysEnglish = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// Pads a day or week number to three characters: 7 gives "  7".
std::string Right3(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", n);
  return buf;
}

// The bright-background bit: the attribute byte plus 128.
uint8_t Marked(uint8_t attr) { return static_cast<uint8_t>(attr + 128); }

// Stops the clock however the loop is left, so no thread outlives the window.
struct ClockGuard {
  ClockGuard() { StartCalendarClock(); }
  ~ClockGuard() { StopCalendarClock(); }
  ClockGuard(const ClockGuard&) = delete;
  ClockGuard& operator=(const ClockGuard&) = delete;
};

// The month that F1..F12 stand for, 0 for any other scan code.
int MonthOfFunctionKey(uint8_t scan) {
  // F1 to F10 are taken as consecutive scan codes, so F3 gives 3; F11 and F12 are checked one by
  // one.
  if (scan >= keys::kF1 && scan <= keys::kF10) return scan - keys::kF1 + 1;
  if (scan == keys::kF11) return 11;
  if (scan == keys::kF12) return 12;
  return 0;
}

}  // namespace

void DrawMonth(int year, int month, int slot, const dates::Date& today) {
  // A slot outside 1..3 draws nothing; the slot selects the left column from kSlotColumns.
  if (slot < 1 || slot > int(kSlotColumns.size())) return;
  const int x0 = kSlotColumns[size_t(slot - 1)];
  const uint8_t screenAttr = tui::Color(tui::kScreenColor);
  const uint8_t label = tui::Color(tui::kLabelColor);
  const uint8_t counter = tui::Color(tui::kCounterColor);

  tui::WriteAt(x0 + 2, kMonthTitleRow,
               std::string(dates::MonthName(month, tui::English() ? 1 : 0)) + " " + std::to_string(year), counter);
  const MonthGrid grid = LayoutMonth(year, month, x0);
  for (const GridWeekNumber& w : grid.weeks) tui::WriteAt(w.column, kWeekNumberRow, Right3(w.week), counter);
  for (const GridDay& d : grid.days) {
    // A day gets the label colour when it is a Sunday or IsHoliday finds it; IsHoliday refills the
    // holiday cache when the cache holds another year. Today keeps its colour and gains the
    // bright-background bit.
    uint8_t attr = d.sunday || dates::IsHoliday(year, month, d.day) ? label : screenAttr;
    if (today == dates::Date{year, month, d.day}) attr = Marked(attr);
    tui::WriteAt(d.column, d.row, Right3(d.day), attr);
  }
}

void DrawCalendar(MonthYear shown, const dates::Date& today) {
  const uint8_t calendar = tui::Color(tui::kCalendarColor);
  tui::SetTextAttr(calendar);
  tui::ClrScr();
  const auto& names = tui::English() ? kWeekdaysEnglish : kWeekdaysGerman;
  for (int i = 0; i < 7; ++i) tui::WriteAt(2, kMondayRow + i, names[size_t(i)], calendar);
  tui::WriteAt(2, kWeekNumberRow, "KW", calendar);
  const MonthYear previous = PreviousMonth(shown);
  const MonthYear next = NextMonth(shown);
  DrawMonth(previous.year, previous.month, 1, today);
  DrawMonth(shown.year, shown.month, 2, today);
  DrawMonth(next.year, next.month, 3, today);
}

void CalendarLoop(const dates::Date& today) {
  ClockGuard clock;
  // MonthYear takes the month first, then the year; start is kept so that Space can return to
  // today's month.
  const MonthYear start{today.month, today.year};
  MonthYear shown = start;
  bool redraw = true;
  for (;;) {
    // redraw starts true so the first pass draws; after that, a pass draws only when show changed
    // the month.
    if (redraw) DrawCalendar(shown, today);
    redraw = false;
    // Sets the month to show; Home, End, Space and F1..F12 leave it alone
    // (and draw nothing) when it is their month already.
    const auto show = [&](MonthYear m, bool unlessShown) {
      if (unlessShown && m == shown) return;
      shown = m;
      redraw = true;
    };
    bool leave = false;
    const uint8_t key = tui::UpKey(tui::ReadKey());
    if (key == keys::kExtended) {
      const uint8_t scan = tui::ReadKey();
      switch (scan) {
        case keys::kRight: show(NextMonth(shown), false); break;
        case keys::kLeft: show(PreviousMonth(shown), false); break;
        case keys::kUp: show(NextYear(shown), false); break;
        case keys::kDown: show(PreviousYear(shown), false); break;
        // "Already there" means the start year's January or December here.
        case keys::kHome:
          if (shown != MonthYear{1, start.year}) show(MonthYear{1, shown.year}, false);
          break;
        case keys::kEnd:
          if (shown != MonthYear{12, start.year}) show(MonthYear{12, shown.year}, false);
          break;
        default:
          if (const int m = MonthOfFunctionKey(scan); m != 0) show(MonthYear{m, shown.year}, true);
          break;
      }
    } else if (key == ' ') {
      show(start, true);
    } else if (key == 'I') {
      ShowTodayInfo();
    } else if (key == 'F') {
      ShowHolidayList(shown.year);
    } else if (key == keys::kEsc) {
      leave = true;
    }
    // Keys typed while a month was drawn or a sub-window was open are dropped, so a held key does
    // not queue up many moves.
    tui::FlushKeys();
    if (leave) return;
  }
}

void ShowCalendar(store::AddressList& list) {
  const platform::LocalTime now = platform::Now();
  const dates::Date today{now.year, now.month, now.day};
  const uint8_t screenAttr = tui::Color(tui::kScreenColor);
  // Every open window is closed first, so the calendar is drawn over the bare main screen.
  tui::CloseAllWindows();
  tui::OpenCenteredWindow(75, 14, 0, screenAttr, tui::ByLanguage("[Kalender]", "[Calendar]"));
  screen::DrawKeyBar(screen::KeyBarCalendar);
  CalendarLoop(today);
  tui::CloseWindow();
  // The address window is drawn again before the address itself, since the calendar covered it.
  screen::DrawAddressWindow();
  screen::DrawKeyBar(screen::KeyBarMain);
  screen::ShowAddress(list, list.CurrentIndex, screenAttr);
}

}  // namespace calendar
