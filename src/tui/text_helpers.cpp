/*
 * Builds a day.month.year hour:minute:second text from the local clock, and splits a dividend into
 * a 16-bit quotient and remainder.
 */
#include <string>

#include "platform/clock.h"
#include "tui/screen.h"

namespace tui {

std::string Pad2(long long n) {
  std::string s = std::to_string(n);
  if (s.size() == 1) return "0" + s;
  // Longer numbers keep only their first two characters: 123 gives "12".
  return s.substr(0, 2);
}

std::string NowText() {
  platform::LocalTime t = platform::Now();
  return Pad2(t.day) + "." + Pad2(t.month) + "." + std::to_string(t.year) + " " + Pad2(t.hour) +
         ":" + Pad2(t.minute) + ":" + Pad2(t.second);
}

QuotRem DivMod(uint32_t dividend, uint16_t divisor) {
  if (divisor == 0) return {};
  return QuotRem{uint16_t(dividend / divisor), uint16_t(dividend % divisor)};
}

}  // namespace tui
