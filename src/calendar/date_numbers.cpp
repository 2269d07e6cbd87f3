/*
 * Converts between calendar dates and day numbers counted from 1 January 1900, and derives
 * weekdays, days of the year and ISO week numbers from either form. Functions given (0, 0, n) or a
 * single day number first turn it into a date with DateFromDayNumber and then run the date form.
 * Only TodayDayNumber and CurrentYear read the clock; all other functions are pure.
 */
#include "calendar/date_numbers.h"

#include "platform/clock.h"

namespace dates {

namespace {
// Remainder into 0..m-1 whatever the sign.
int Mod(int a, int m) {
  // C++ division truncates toward zero, so a negative a leaves a negative remainder, which is
  // moved up by m.
  int r = a % m;
  return r < 0 ? r + m : r;
}
}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 0;
  }
}

bool IsValidDate(int year, int month, int day) {
  return year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

int DayNumber(int year, int month, int day) {
  if (year == 0 && month == 0) return day >= 0 && day <= kLastDay ? day : kNoDate;
  if (!IsValidDate(year, month, day)) return kNoDate;
  // 1900 was no leap year, so its first two months fall outside the formula.
  if (year == 1900 && month == 1) return day - 1;
  if (year == 1900 && month == 2) return day + 30;
  // Years counted from March put February last, so leap days fall at the end of the formula's
  // year. For 31 December 2078 this gives m=9 and y=178, and 65014 + 275 + 31 + 58 = 65378, which
  // is kLastDay.
  int y = year, m = month;
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  y -= 1900;
  return (1461 * y) / 4 + (153 * m + 2) / 5 + day + 58;
}

Date DateFromDayNumber(int n) {
  if (n < 0 || n > kLastDay) return Date{};
  if (n <= 30) return Date{1900, 1, n + 1};
  if (n <= 58) return Date{1900, 2, n - 30};
  // Reverses DayNumber for day 59 on. For n=59: t=3, y=0, r=0, u=2, m=0 and d=1, which becomes 1
  // March 1900.
  const int t = 4 * (n - 58) - 1;
  int y = t / 1461;
  const int r = (t % 1461) / 4;
  const int u = 5 * r + 2;
  int m = u / 153;
  const int d = (u % 153 + 5) / 5;
  y += 1900;
  // m counts from March, so 10 and 11 are January and February of the following year.
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  return Date{y, m, d};
}

int DayOfWeek(int year, int month, int day) {
  if (year == 0 && month == 0) return DayOfWeek(day);
  // Moves January and February to the end of the previous year. 1 January 1900 gives m=11, y=1899
  // and w=120, and 120 mod 7 = 1, a Monday.
  int y = year, m = month;
  if (m < 3) {
    m += 10;
    y -= 1;
  } else {
    m -= 2;
  }
  const int c = y / 100, k = y % 100;
  const int w = (26 * m - 2) / 10 + day + k + k / 4 + c / 4 - 2 * c;
  return Mod(w, 7);
}

int DayOfWeek(int dayNumber) {
  // Day 0, 1 January 1900, was a Monday.
  return Mod(dayNumber + 1, 7);
}

int WeekdayMondayFirst(int year, int month, int day) {
  // Character codes modulo 7 are the month offsets.
  static constexpr char kOffsets[] = "add=pen+mad.";
  if (month < 1 || month > 12) return 0;
  // After February, a leap year's day is moved on by one to take in 29 February.
  if (IsLeapYear(year) && month > 2) day += 1;
  const long long Y = year - 1;
  const long long sum = Y / 4 + Y - Y / 100 + Y / 400 + kOffsets[month - 1] + day;
  // The second modulo keeps the result in 0..6 when sum is negative.
  return int(((sum % 7) + 7) % 7);
}

int DayOfYear(int year, int month, int day) {
  if (year == 0 && month == 0) return DayOfYear(day);
  int days = day;
  // Months beyond 12 are not added.
  for (int m = 1; m < month && m <= 12; ++m) days += DaysInMonth(year, m);
  return days;
}

int DayOfYear(int dayNumber) {
  const Date d = DateFromDayNumber(dayNumber);
  return d.year == 0 ? 0 : DayOfYear(d.year, d.month, d.day);
}

int WeekNumber(int year, int month, int day) {
  if (year == 0 && month == 0) return WeekNumber(day);
  // Indexed by the weekday of 1 January (Sunday 0), this makes a the day's position counted from
  // the Monday of week 1. A 1 January on a Friday gives a=-2, a day of the previous year's last
  // week.
  static constexpr int kFirstDayShift[7] = {-1, 0, 1, 2, 3, -3, -2};
  // Indexed by the day's own weekday, this makes b one below the day of the year of that week's
  // Thursday. So a last day <= b means the Thursday falls in the next year, and the week is week 1
  // there.
  static constexpr int kThursdayShift[7] = {-4, 2, 1, 0, -1, -2, -3};
  const int j1 = DayOfWeek(year, 1, 1);
  const int w = DayOfWeek(year, month, day);
  const int doy = DayOfYear(year, month, day);
  const int a = doy + kFirstDayShift[j1];
  const int b = doy + kThursdayShift[w];
  if (a <= 0) return WeekNumber(year - 1, 12, 31);
  if (DayOfYear(year, 12, 31) <= b) return 1;
  return (a - 1) / 7 + 1;
}

int WeekNumber(int dayNumber) {
  const Date d = DateFromDayNumber(dayNumber);
  return d.year == 0 ? 0 : WeekNumber(d.year, d.month, d.day);
}

int DayDifference(int later, int earlier) { return later < earlier ? kNoDate : later - earlier; }

int TodayDayNumber() {
  const platform::LocalTime now = platform::Now();
  // A clock date outside 1900..2078 gives kNoDate.
  return DayNumber(now.year, now.month, now.day);
}

int CurrentYear() { return platform::Now().year; }

}  // namespace dates
