/*
 * Builds the holiday screen from the holiday table, where each entry's state mask decides whether
 * it goes to the state's public holiday list, to the feast day list, or to neither. Lines come
 * from GetHoliday, are formatted as dd.mm.yyyy and are drawn by WriteLines. ShowHolidayList first
 * checks the year against 1900..2078, then opens three windows for the configured state, fills
 * them and closes all three after one key.
 */
#include "calendar/holiday_list.h"

#include "calendar/date_holidays.h"
#include "calendar/date_names.h"
#include "core/config.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace calendar {

namespace {

HolidayLine LineOf(int entry, int year, bool regional) {
  const dates::Holiday h = dates::GetHoliday(entry, year);
  // Day and month are padded to two digits; the year is written as it is.
  return HolidayLine{tui::Pad2(h.date.day) + "." + tui::Pad2(h.date.month) + "." + std::to_string(h.date.year),
                     h.name, regional};
}

void ShowOverflowNotice() {
  // Opens and closes its own window, and the caller shows no list afterwards.
  tui::OpenWindow(14, 10, 66, 15, tui::Color(tui::kDialogColor), "[Julian-Overflow]");
  // German in both languages, and with its own key line rather than KeyPrompt.
  tui::WriteCentered(2, "Feiertage werden nur von 1900 bis 2078 angezeigt.", tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(3, "Weiter mit `ner Taste", tui::Color(tui::kDialogColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

void WriteLines(const std::vector<HolidayLine>& lines) {
  const uint8_t label = tui::Color(tui::kLabelColor);
  const uint8_t counter = tui::Color(tui::kCounterColor);
  const uint8_t screenAttr = tui::Color(tui::kScreenColor);
  // Lines start at window row 2, one per row, in the order given.
  int row = 2;
  for (const HolidayLine& l : lines) {
    tui::WriteAt(2, row, l.date, label);
    // Regional holidays get a trailing "*" and the plain screen colour; holidays everywhere get
    // the counter colour.
    if (l.regional)
      tui::WriteAt(13, row, l.name + "*", screenAttr);
    else
      tui::WriteAt(13, row, l.name, counter);
    ++row;
  }
}

}  // namespace

bool HolidayInState(uint32_t mask, int state) {
  // Tested before kAllStates, because feast days count in no state.
  if (mask == dates::kFeastDayOnly) return false;
  if (mask == dates::kAllStates) return true;
  // State s is bit s-1, so state 2 tests bit 1; states outside 1..16 match only kAllStates.
  return state >= 1 && state <= dates::kStateCount && (mask >> (state - 1) & 1u) != 0;
}

std::vector<HolidayLine> PublicHolidayLines(int state, int year) {
  std::vector<HolidayLine> lines;
  const auto& masks = dates::HolidayStateMasks();
  for (int entry = 1; entry <= dates::kHolidayCount; ++entry) {
    const uint32_t mask = masks[size_t(entry - 1)];
    // Only the mask kAllStates counts as nationwide; any other mask is marked regional.
    if (HolidayInState(mask, state)) lines.push_back(LineOf(entry, year, mask != dates::kAllStates));
  }
  return lines;
}

std::vector<HolidayLine> FeastDayLines(int year) {
  std::vector<HolidayLine> lines;
  const auto& masks = dates::HolidayStateMasks();
  for (int entry = 1; entry <= dates::kHolidayCount; ++entry)
    if (masks[size_t(entry - 1)] == dates::kFeastDayOnly) lines.push_back(LineOf(entry, year, false));
  return lines;
}

void ShowHolidayList(int year) {
  if (year < dates::kFirstYear || year > dates::kLastYear) {
    ShowOverflowNotice();
    return;
  }
  // The state comes from the BUNDESLAND setting, not from an argument.
  const int state = core::TheConfig().BUNDESLAND;
  const uint8_t screenAttr = tui::Color(tui::kScreenColor);
  const uint8_t label = tui::Color(tui::kLabelColor);
  screen::DrawKeyBar(screen::KeyBarHolidays);

  tui::OpenWindow(3, 3, 38, 22, screenAttr, "[Feiertage in " + std::string(dates::StateName(state)) + "]");
  WriteLines(PublicHolidayLines(state, year));

  tui::OpenWindow(42, 3, 78, 10, screenAttr, "[weitere Festtage]");
  WriteLines(FeastDayLines(year));

  tui::OpenWindow(42, 13, 78, 22, screenAttr, "[Arbeitstage " + std::to_string(year) + "]");
  // Months 1..6 go in the left half and 7..12 in the right, each on row month+1, so January and
  // July share row 2.
  for (int month = 1; month <= 6; ++month) {
    for (int half = 0; half < 2; ++half) {
      const int m = month + 6 * half;
      // The month names of this window are German in both languages.
      tui::WriteAt(2 + 19 * half, month + 1, std::string(dates::MonthName(m, 0)) + ":", screenAttr);
      tui::WriteAt(13 + 19 * half, month + 1, std::to_string(dates::WorkingDaysInMonth(state, year, m)), label);
    }
  }

  // The three windows are closed one CloseWindow each before the calendar key bar is drawn again.
  tui::WaitKey();
  tui::CloseWindow();
  tui::CloseWindow();
  tui::CloseWindow();
  screen::DrawKeyBar(screen::KeyBarCalendar);
}

}  // namespace calendar
