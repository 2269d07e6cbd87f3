// The birthday rule shared by the reminder and Pelkbday: day and month of a
// "dd.mm.yyyy" text and the number of days until that day comes round.
#pragma once

#include <optional>
#include <string_view>

namespace dates {

struct DayMonth {
  int day = 0, month = 0;
};

// Day from characters 1-2 and month from characters 4-5 of the text; nullopt
// when either is not a number (no birthday, the header record).
std::optional<DayMonth> BirthdayDayMonth(std::string_view geboren);

// Days from today until the birthday: B - T when it is still to come this
// year, else 365 - (T - B), in leap years too. 29 February counts as
// 28 February in other years. nullopt for an impossible day (31.02.) or a
// today outside the date range.
std::optional<int> BirthdayDistance(int todayYear, int todayMonth, int todayDay, DayMonth birthday);

}  // namespace dates
