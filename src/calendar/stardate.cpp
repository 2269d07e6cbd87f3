/*
 * Turns a local date and time into a stardate text by counting seconds since 1970 in units of
 * 17280 seconds, a fifth of a day.
 */
#include "calendar/stardate.h"

#include <cmath>
#include <cstdio>

#include "platform/clock.h"

namespace calendar {

// A clock beyond 2078, past the last day number, still counts.
int64_t SecondsSince1970(const platform::LocalTime& t) { return platform::SecondsSince1970(t); }

std::string StardateText(const platform::LocalTime& t) {
  const int64_t s = platform::SecondsSince1970(t);
  // Where the count lies in its current unit, kept non-negative for times before 1970. The range
  // 0..17279 scales to hundredths 0..99.
  int64_t rest = s % 17280;
  if (rest < 0) rest += 17280;
  const int64_t hundredths = (rest * 3125 / 54) / 10000;
  // For 1 January 2001 00:00, s = 978307200, which is 56615 units, so w = 65965, the issue is 6 -
  // 36 = -30 and the number is 5965.
  const auto w = static_cast<int64_t>(std::trunc(static_cast<double>(s) / 17280.0 + 9350.0));
  const int64_t issue = w / 10000 - 36;
  const int64_t number = w % 10000;
  char buf[48];
  std::snprintf(buf, sizeof buf, "[%2lld]%04lld.%02lld", static_cast<long long>(issue),
                static_cast<long long>(number), static_cast<long long>(hundredths));
  std::string text = buf;
  // Text longer than 12 characters is cut.
  if (text.size() > 12) text.resize(12);
  return text;
}

}  // namespace calendar
