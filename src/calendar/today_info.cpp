/*
 * Shows one window of facts about today's date as read from the clock: day of the year, season,
 * zodiac sign and leap year. The labels follow the language setting and the values start at column
 * 22. The window closes after one key, and then the calendar key bar is drawn again.
 */
#include "calendar/today_info.h"

#include <string>

#include "calendar/date_names.h"
#include "calendar/date_numbers.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace calendar {

void ShowTodayInfo() {
  const platform::LocalTime now = platform::Now();
  // Also chooses the language of the season name and of the yes/no answer.
  const bool english = tui::English();
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);

  screen::DrawKeyBar(screen::KeyBarContinue);
  tui::OpenWindow(15, 5, 65, 12, dialog, tui::ByLanguage("[Info für heute]"_cp, "[Info for today]"));

  const std::string year = std::to_string(now.year);
  // The label includes the current year, as in "Tage seit 1.1.2001: ".
  tui::WriteAt(2, 2, english ? "Days since 1.1." + year + ": " : "Tage seit 1.1." + year + ": ", accent);
  tui::WriteAt(22, 2, std::to_string(dates::DayOfYear(now.year, now.month, now.day)), dialog);
  // "Jahreszeit" and "Sternzeichen" stay German in the English labels.
  tui::WriteAt(2, 3, tui::ByLanguage("Jahreszeit        : ", "Jahreszeit         : "), accent);
  tui::WriteAt(22, 3, dates::SeasonName(now.year, now.month, now.day, english ? 1 : 0), dialog);
  tui::WriteAt(2, 4, tui::ByLanguage("Sternzeichen      : ", "Sternzeichen       : "), accent);
  tui::WriteAt(22, 4, dates::ZodiacText(now.month, now.day), dialog);
  tui::WriteAt(2, 5, tui::ByLanguage("Schaltjahr        : ", "Leapyear           : "), accent);
  const bool leap = dates::IsLeapYear(now.year);
  tui::WriteAt(22, 5, english ? (leap ? "Yes" : "No") : (leap ? "Ja" : "Nein"), dialog);

  tui::WaitKey();
  tui::CloseWindow();
  screen::DrawKeyBar(screen::KeyBarCalendar);
}

}  // namespace calendar
