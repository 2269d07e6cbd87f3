#include "calendar/stardate.h"

#include <cmath>
#include <cstdio>

#include "calendar/date_numbers.h"
#include "platform/clock.h"

namespace calendar {

namespace {
constexpr int kDay1970 = 25567;  // day number of 1 January 1970

// Days since 1 January 1970 for any Gregorian date; equal to the day number
// minus 25567 where day numbers exist, so a clock beyond 2078 still counts.
int64_t DaysSince1970(int y, int m, int d) {
  const int n = dates::DayNumber(y, m, d);
  if (n != dates::kNoDate) return n - kDay1970;
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
}  // namespace

int64_t SecondsSince1970(const platform::LocalTime& t) {
  return DaysSince1970(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string StardateText(const platform::LocalTime& t) {
  const int64_t s = SecondsSince1970(t);
  int64_t rest = s % 17280;
  if (rest < 0) rest += 17280;
  const int64_t hundredths = (rest * 3125 / 54) / 10000;
  const auto w = static_cast<int64_t>(std::trunc(static_cast<double>(s) / 17280.0 + 9350.0));
  const int64_t issue = w / 10000 - 36;
  const int64_t number = w % 10000;
  char buf[48];
  std::snprintf(buf, sizeof buf, "[%2lld]%04lld.%02lld", static_cast<long long>(issue),
                static_cast<long long>(number), static_cast<long long>(hundredths));
  std::string text = buf;
  if (text.size() > 12) text.resize(12);
  return text;
}

}  // namespace calendar
