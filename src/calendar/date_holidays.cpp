/*
 * Computes the dates of a fixed set of holidays from short rule texts and keeps one year of them
 * in a cache. A rule is either a fixed day and month, or a base date (Easter, 24 December or the
 * first Advent Sunday) with an optional offset in days or weeks and an optional move to a weekday.
 * EvaluateHolidayRule turns one rule into a day number, and ComputeHolidays fills g_cache for a
 * year. IsHoliday, GetHoliday and WorkingDaysInMonth recompute the cache whenever they are asked
 * about another year.
 */
#include "calendar/date_holidays.h"

#include "platform/cp850.h"

namespace dates {

using namespace platform::literals;

namespace {

// The text after ";" is the holiday name returned by NameOf; the part before it is the rule read
// by EvaluateHolidayRule.
const std::array<std::string_view, kHolidayCount> kRules = {
    "F0101;Neujahr"_cp,
    "F0601;Heilige Dreikönig"_cp,
    "VE-40d-03;Aschermittwoch"_cp,
    "VE-1w;Palmsonntag"_cp,
    "VE-2d;Karfreitag"_cp,
    "VE-1d;Karsamstag"_cp,
    "VE;Ostersonntag"_cp,
    "VE+01d;Ostermontag"_cp,
    "VE+1w;Weißer Sonntag"_cp,
    "F0105;Tag der Arbeit"_cp,
    "VE+35d+04;Christi Himmelfahrt"_cp,
    "VE+49d;Pfingstsonntag"_cp,
    "VE+50d;Pfingstmontag"_cp,
    "VE+60d;Fronleichnam"_cp,
    "F1508;Mariä Himmelfahrt"_cp,
    "F0310;Tag der dt. Einheit"_cp,
    "F0111;Allerheiligen"_cp,
    "VA;1.Advent"_cp,
    "VX+1d;1. Weihnachtsfeiertag"_cp,
    "VX+2d;2. Weihnachtsfeiertag"_cp,
};

// One state bit mask per rule, in the order of kRules; WorkingDaysInMonth tests each one against a
// state's bit.
const std::array<uint32_t, kHolidayCount> kMasks = {
    65535, 3, 0, 0, 65535, 65535, 65535, 65535, 0, 65535,
    65535, 65535, 65535, 3651, 2050, 65535, 3587, 0, 65535, 65535,
};

HolidayCache g_cache;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two digits at pos, or -1.
int TwoDigits(std::string_view s, size_t pos) {
  if (pos + 2 > s.size() || !IsDigit(s[pos]) || !IsDigit(s[pos + 1])) return -1;
  return (s[pos] - '0') * 10 + (s[pos + 1] - '0');
}

// Walks back from 24 December to the day for which DayOfWeek gives 0, then goes three weeks
// further back. If 24 December itself gives 0, the result is 3 December.
int FirstAdventSunday(int year) {
  int n = DayNumber(year, 12, 24);
  if (n == kNoDate) return kNoDate;
  while (DayOfWeek(n) != 0) --n;
  return n - 21;
}

// Day numbers outside 0..kLastDay become kNoDate.
int InRange(long long n) { return n >= 0 && n <= kLastDay ? int(n) : kNoDate; }

// The part of an entry after the first ";".
std::string NameOf(std::string_view entry) {
  const size_t semi = entry.find(';');
  return semi == std::string_view::npos ? std::string() : std::string(entry.substr(semi + 1));
}

}  // namespace

const std::array<std::string_view, kHolidayCount>& HolidayRules() { return kRules; }
const std::array<uint32_t, kHolidayCount>& HolidayStateMasks() { return kMasks; }

int EasterDayNumber(int year) {
  if (year < kFirstYear || year > kLastYear) return kNoDate;
  const int a = year % 19, b = year % 4, c = year % 7;
  // For 2001: a = 6, b = 1, c = 6, d = 18, e = 6 and s = 46, which is past 31, so the result is 15
  // April.
  const int d = (19 * a + 24) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
  const int s = 22 + d + e;
  if (s <= 31) return DayNumber(year, 3, s);
  if (s == 56 && d == 28 && a > 10) return DayNumber(year, 4, 18);
  if (s == 57) return DayNumber(year, 4, 19);
  return DayNumber(year, 4, s - 31);
}

int EvaluateHolidayRule(int year, std::string_view entry) {
  std::string rule(entry.substr(0, entry.find(';')));
  // Rules are upper-cased first, so "ve+1w" reads like "VE+1W".
  for (char& c : rule)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  if (rule.empty()) return kNoDate;

  if (rule[0] == 'F') {
    // "F1508" gives day 15 and month 8.
    const int day = TwoDigits(rule, 1), month = TwoDigits(rule, 3);
    if (day < 0 || month < 0) return kNoDate;
    return DayNumber(year, month, day);
  }

  if (rule.size() < 2) return kNoDate;
  long long n;
  switch (rule[1]) {
    case 'E': n = EasterDayNumber(year); break;
    case 'X': n = DayNumber(year, 12, 24); break;
    case 'A': n = FirstAdventSunday(year); break;
    default: return kNoDate;  // no such base date
  }
  if (n == kNoDate) return kNoDate;
  if (rule.size() == 2) return int(n);

  // Offset: sign, up to four digits (none means 1), unit D or W.
  const bool forward = rule[2] == '+';
  // Any sign other than '+' moves backwards: "VE-2d" is two days before Easter, and "VE+1w" is
  // seven days after it.
  size_t pos = 3;
  long long amount = 0;
  int digits = 0;
  while (pos < rule.size() && IsDigit(rule[pos]) && digits < 4) {
    amount = amount * 10 + (rule[pos] - '0');
    ++pos;
    ++digits;
  }
  // A sign without digits, as in "VE+d", counts one unit.
  if (digits == 0) amount = 1;
  const char unit = pos < rule.size() ? rule[pos] : '\0';
  if (unit == 'D' || unit == 'W') {
    const long long days = unit == 'W' ? 7 * amount : amount;
    n += forward ? days : -days;
  }
  // The character after the digits is skipped whether or not it was D or W.
  if (pos < rule.size()) ++pos;  // past the unit

  // Weekday adjustment: direction and a two-digit weekday (0 Sunday).
  if (pos < rule.size()) {
    const bool ahead = rule[pos] == '+';
    const int weekday = TwoDigits(rule, pos + 1);
    if (weekday >= 0 && weekday <= 6) {
      // For "VE-40d-03" the date moves back 40 days, then back one day at a time, at most seven
      // steps, until the weekday formula gives 3.
      for (int step = 0; step < 7 && ((n % 7 + 7 + 1) % 7) != weekday; ++step) n += ahead ? 1 : -1;
    }
  }
  return InRange(n);
}

int HolidayDate(int year, int entry, std::string* name) {
  if (entry < 1 || entry > kHolidayCount) return kNoDate;
  if (name) *name = NameOf(kRules[entry - 1]);
  return EvaluateHolidayRule(year, kRules[entry - 1]);
}

const HolidayCache& Holidays() { return g_cache; }

void ComputeHolidays(int year) {
  if (year < kFirstYear || year > kLastYear) return;
  g_cache.year = year;
  for (int i = 1; i <= kHolidayCount; ++i) g_cache.days[i - 1] = uint16_t(HolidayDate(year, i));
}

void ResetHolidays() { g_cache = HolidayCache{}; }

bool IsHoliday(int year, int month, int day) {
  // A year and month of 0 make day a day number.
  if (year == 0 && month == 0) return IsHoliday(day);
  if (!IsValidDate(year, month, day)) return false;
  if (year != g_cache.year) ComputeHolidays(year);
  const int n = DayNumber(year, month, day);
  for (uint16_t h : g_cache.days)
    if (h == n) return true;
  return false;
}

bool IsHoliday(int dayNumber) {
  const Date d = DateFromDayNumber(dayNumber);
  return d.year != 0 && IsHoliday(d.year, d.month, d.day);
}

Holiday GetHoliday(int entry, int year) {
  Holiday h;
  if (entry < 1 || entry > kHolidayCount) return h;
  if (year != g_cache.year) ComputeHolidays(year);
  // An out-of-range year leaves the cache on another year, so h.date stays as Holiday sets it and
  // only the name is filled.
  if (year == g_cache.year) h.date = DateFromDayNumber(g_cache.days[entry - 1]);
  h.name = NameOf(kRules[entry - 1]);
  return h;
}

int WorkingDaysInMonth(int state, int year, int month) {
  if (year != g_cache.year) ComputeHolidays(year);
  const bool cached = year == g_cache.year;
  // States 1 to 32 map to bits 0 to 31. Any other state gets no bit, so only rules whose mask is
  // kAllStates remove a day.
  const uint32_t bit = state >= 1 && state <= 32 ? uint32_t(1) << (state - 1) : 0;
  int count = 0;
  for (int day = 1; day <= DaysInMonth(year, month); ++day) {
    const int w = DayOfWeek(year, month, day);
    if (w < 1 || w > 5) continue;
    bool holiday = false;
    const int n = DayNumber(year, month, day);
    if (cached && n != kNoDate) {
      for (int i = 0; i < kHolidayCount; ++i) {
        const uint32_t mask = kMasks[i];
        if (g_cache.days[i] == n && (mask == kAllStates || (mask & bit) != 0)) holiday = true;
      }
    }
    if (!holiday) ++count;
  }
  return count;
}

}  // namespace dates
