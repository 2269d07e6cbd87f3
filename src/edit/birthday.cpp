/*
 * Turns the typed birthday text into a checked "dd.mm.yyyy" string, or rejects it, and shows the
 * error box for a bad one. ParseBirthday reads day, point and month, then optionally a point and a
 * year. ReadNumber and ReadPoint both move the same index forward, so each read starts where the
 * previous one stopped. After that only blanks may follow, and the day is checked against the
 * length of that month.
 */
#include "edit/birthday.h"

#include <cstdio>

#include "calendar/date_numbers.h"
#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace edit {

namespace {

// Reads blanks, then one to four digits.
bool ReadNumber(std::string_view s, size_t& i, int& value) {
  while (i < s.size() && s[i] == ' ') ++i;
  size_t start = i;
  value = 0;
  while (i < s.size() && i - start < 4 && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  return i > start;
}

bool ReadPoint(std::string_view s, size_t& i) {
  if (i < s.size() && s[i] == '.') {
    ++i;
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> ParseBirthday(std::string_view text, int currentYear) {
  size_t i = 0;
  int day = 0, month = 0, year = currentYear;
  // Blank input means no birthday, not an error.
  if (text.find_first_not_of(' ') == std::string_view::npos) return std::string();
  if (!ReadNumber(text, i, day) || !ReadPoint(text, i) || !ReadNumber(text, i, month)) return std::nullopt;
  if (ReadPoint(text, i)) {
    if (!ReadNumber(text, i, year)) return std::nullopt;
    // A year from 0 to 99 is put into the current century: 7 in 2024 becomes 2007.
    if (year <= 99) year += currentYear / 100 * 100;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;
  // The day is checked against DaysInMonth for that year and month, so the month's real length
  // limits it.
  if (month < 1 || month > 12 || day < 1 || day > dates::DaysInMonth(year, month)) return std::nullopt;
  char buf[40];  // room for any int, though day, month and year are checked
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
  return std::string(buf);
}

void ShowDateError() {
  using namespace platform::literals;
  tui::OpenWindow(20, 15, 60, 21, tui::Color(tui::kDialogColor), "Fehler");
  tui::WriteCentered(2, tui::ByLanguage("Falsches Datum eingegeben!", "Wrong date format!"),
                     tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(4, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace edit
