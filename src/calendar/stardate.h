// The stardate the calendar shows in the title row while it is open.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
struct LocalTime;
}

namespace calendar {

// Seconds from 1 January 1970 00:00 to the local date and time, counted in
// local time (no time zone).
int64_t SecondsSince1970(const platform::LocalTime& t);

// "[-30]5965.00" for 1 January 2001 00:00: the issue right-aligned in at
// least two characters, the number with four digits, the hundredths with two.
std::string StardateText(const platform::LocalTime& t);

}  // namespace calendar
