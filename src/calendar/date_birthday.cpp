#include "calendar/date_birthday.h"

#include "calendar/date_numbers.h"

namespace dates {

namespace {
// A number of one or two characters, leading blanks allowed; -1 otherwise.
int SmallNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.empty()) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace

std::optional<DayMonth> BirthdayDayMonth(std::string_view geboren) {
  const int day = SmallNumber(geboren.substr(0, 2));
  const int month = geboren.size() > 3 ? SmallNumber(geboren.substr(3, 2)) : -1;
  if (day < 0 || month < 0) return std::nullopt;
  return DayMonth{day, month};
}

std::optional<int> BirthdayDistance(int todayYear, int todayMonth, int todayDay, DayMonth birthday) {
  const int t = DayNumber(todayYear, todayMonth, todayDay);
  if (t == kNoDate) return std::nullopt;
  int day = birthday.day;
  if (birthday.month == 2 && day == 29 && !IsLeapYear(todayYear)) day = 28;
  const int b = DayNumber(todayYear, birthday.month, day);
  if (b == kNoDate) return std::nullopt;
  if (t <= b) return b - t;
  // 365 also in leap years, as the users know it. The one case where that
  // would call a birthday "today" that is not (1 January seen on 31 December
  // of a leap year) is tomorrow.
  const int d = 365 - (t - b);
  return d == 0 ? 1 : d;
}

}  // namespace dates
