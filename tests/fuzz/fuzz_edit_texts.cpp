// Birthday parsing and word capitalisation on any text: a date comes back as
// a valid "dd.mm.yyyy" or not at all; capitalisation keeps the length and
// only ever raises letters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/date_numbers.h"
#include "edit/birthday.h"
#include "edit/capitalize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const int year = 1900 + int(size % 200);
  if (auto d = edit::ParseBirthday(text, year)) {
    if (!d->empty()) {
      if (d->size() != 10 || (*d)[2] != '.' || (*d)[5] != '.') std::abort();
      const int day = std::atoi(d->substr(0, 2).c_str());
      const int month = std::atoi(d->substr(3, 2).c_str());
      const int y = std::atoi(d->substr(6, 4).c_str());
      if (month < 1 || month > 12 || day < 1 || day > dates::DaysInMonth(y, month)) std::abort();
      // The stored form reads back as itself.
      if (edit::ParseBirthday(*d, year) != d) std::abort();
    } else if (text.find_first_not_of(' ') != std::string_view::npos) {
      std::abort();
    }
  }
  const std::string c = edit::CapitalizeWords(text);
  if (c.size() != text.size()) std::abort();
  for (size_t i = 0; i < c.size(); ++i) {
    const uint8_t a = uint8_t(text[i]), b = uint8_t(c[i]);
    const bool same = a == b;
    const bool raised = (a >= 'a' && a <= 'z' && b == a - 32) || (a == 0x84 && b == 0x8E) ||
                        (a == 0x94 && b == 0x99) || (a == 0x81 && b == 0x9A);
    if (!same && !raised) std::abort();
  }
  return 0;
}
