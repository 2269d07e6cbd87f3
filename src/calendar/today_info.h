// The calendar's window of facts about today (key I).
#pragma once

namespace calendar {

// Day of the year, season, zodiac sign and leap year of today's date,
// whatever month the calendar shows; open until a key.
void ShowTodayInfo();

}  // namespace calendar
