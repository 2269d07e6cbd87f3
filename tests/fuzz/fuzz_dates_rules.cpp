// Holiday rules and birthday texts from arbitrary bytes: never a crash, never
// a day outside the range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calendar/date_birthday.h"
#include "calendar/date_holidays.h"
#include "calendar/date_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int year = 1890 + data[0] % 200;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int n = dates::EvaluateHolidayRule(year, text);
  if (n != dates::kNoDate && (n < 0 || n > dates::kLastDay)) std::abort();
  if (auto dm = dates::BirthdayDayMonth(text)) {
    if (auto d = dates::BirthdayDistance(2004, 12, 31, *dm); d && (*d < 0 || *d > 365)) std::abort();
  }
  return 0;
}
