// Names that go with dates, in code page 850: federal states, months (German
// and English), zodiac signs and seasons.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dates {

inline constexpr int kStateCount = 16;

// State 1..16 (the BUNDESLAND setting); "" outside.
std::string_view StateName(int state);
const std::array<std::string_view, kStateCount>& StateNames();

// Month 1..12; language 0 German, 1 English; "" outside.
std::string_view MonthName(int month, int language);

struct ZodiacSign {
  std::string_view name;
  int fromDay, fromMonth, toDay, toMonth;
};
const std::array<ZodiacSign, 12>& ZodiacSigns();

// "Steinbock (22.12.-20.1.)": the sign of the day and its range.
std::string ZodiacText(int month, int day);

// Season of the date in the language (0 German, 1 English).
std::string_view SeasonName(int year, int month, int day, int language);

}  // namespace dates
