// Day numbers and calendar arithmetic: days since 1 January 1900 (day 0) up to
// 31 December 2078 (day 65378); 65535 stands for "no date". Weekdays, ISO week
// numbers, leap years. Pure functions apart from the two that read the clock.
#pragma once

#include <cstdint>

namespace dates {

inline constexpr int kNoDate = 65535;     // no valid date
inline constexpr int kLastDay = 65378;    // 31 December 2078
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2078;

struct Date {
  int year = 0, month = 0, day = 0;
  bool operator==(const Date&) const = default;
};

bool IsLeapYear(int year);
// 1900 <= year <= 2078 and a day that exists in that month.
bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);  // 28..31; 0 for a month outside 1..12

// Day number of the date, or kNoDate when the date is not valid. The form
// (0, 0, n) stands for day number n itself and gives n back when it is valid.
int DayNumber(int year, int month, int day);
// The date of day number n; (0, 0, 0) outside 0..kLastDay.
Date DateFromDayNumber(int n);

// Sunday = 0 ... Saturday = 6. (0, 0, n) or the one-argument form take a day number.
int DayOfWeek(int year, int month, int day);
int DayOfWeek(int dayNumber);
// Monday = 0 ... Sunday = 6, for any Gregorian year.
int WeekdayMondayFirst(int year, int month, int day);

// 1 for 1 January. (0, 0, n) or the one-argument form take a day number.
int DayOfYear(int year, int month, int day);
int DayOfYear(int dayNumber);

// ISO 8601 week number 1..53. (0, 0, n) or the one-argument form take a day number.
int WeekNumber(int year, int month, int day);
int WeekNumber(int dayNumber);

// later - earlier, or kNoDate when later < earlier.
int DayDifference(int later, int earlier);

// From the system clock (platform clock, so tests can fake it).
int TodayDayNumber();
int CurrentYear();

}  // namespace dates
