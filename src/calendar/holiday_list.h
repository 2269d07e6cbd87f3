// The holiday screen of the calendar (key F): the public holidays of the
// configured state, the other feast days, and the working days per month.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calendar {

struct HolidayLine {
  std::string date;  // "25.12.2001"
  std::string name;  // code page 850, German in both languages
  bool regional;     // a holiday in some states only: shown with "*"
};

// Whether a holiday with this state mask is one in state 1..16.
bool HolidayInState(uint32_t mask, int state);
// The entries that are public holidays in the state, in table order.
std::vector<HolidayLine> PublicHolidayLines(int state, int year);
// The feast days that are no public holiday anywhere.
std::vector<HolidayLine> FeastDayLines(int year);

// The three windows for the year and the BUNDESLAND setting, open until a
// key; years outside 1900..2078 get the "[Julian-Overflow]" notice instead.
void ShowHolidayList(int year);

}  // namespace calendar
