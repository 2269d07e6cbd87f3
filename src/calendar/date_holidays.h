// Easter and the table of German public holidays and feast days, given as
// small rule strings ("VE+35d+04;Christi Himmelfahrt") evaluated per year, and
// a cache of one year's holiday day numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/date_numbers.h"

namespace dates {

inline constexpr int kHolidayCount = 20;
inline constexpr uint32_t kAllStates = 65535;  // public holiday everywhere
inline constexpr uint32_t kFeastDayOnly = 0;   // "weitere Festtage"

// Rule ";" name, code page 850; entry i is HolidayRules()[i - 1].
const std::array<std::string_view, kHolidayCount>& HolidayRules();
// Bit s-1 = state s of StateNames; kAllStates, or kFeastDayOnly.
const std::array<uint32_t, kHolidayCount>& HolidayStateMasks();

// Day number of Easter Sunday (Gauss, valid 1900..2099); kNoDate outside 1900..2078.
int EasterDayNumber(int year);

// Day number of one rule text (the part before ";" is the rule) in the year;
// kNoDate when the rule cannot be read or the day lies outside the range.
int EvaluateHolidayRule(int year, std::string_view entry);

// Day number of entry 1..20 in the year, and its name when name is given;
// kNoDate for other entry numbers.
int HolidayDate(int year, int entry, std::string* name = nullptr);

// The holiday cache: one year's day numbers of the 20 entries.
struct HolidayCache {
  int year = 0;  // 0: nothing computed yet
  std::array<uint16_t, kHolidayCount> days;
  HolidayCache() { days.fill(uint16_t(kNoDate)); }
};
const HolidayCache& Holidays();
// Fills the cache for 1900..2078; other years leave it as it is.
void ComputeHolidays(int year);
// Back to the start state (tests).
void ResetHolidays();

// Whether the day is one of the 20 entries of its year, whatever the states.
// Invalid dates are never holidays and leave the cache alone.
bool IsHoliday(int year, int month, int day);
bool IsHoliday(int dayNumber);

// Date and name of entry 1..20 in the year; (0, 0, 0) and "" for other numbers.
struct Holiday {
  Date date;
  std::string name;
};
Holiday GetHoliday(int entry, int year);

// Monday..Friday of the month that are no holiday in state 1..16.
int WorkingDaysInMonth(int state, int year, int month);

}  // namespace dates
