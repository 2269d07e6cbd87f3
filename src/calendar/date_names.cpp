/*
 * Holds the code page 850 name tables for states, months, zodiac signs and seasons and looks names
 * up by number, using German for any language value other than 1. The zodiac and season lookups
 * compare a date with fixed day-and-month boundaries. ZodiacText does this through a month*100+day
 * key, and SeasonName through days of the year from DayOfYear.
 */
#include "calendar/date_names.h"

#include "calendar/date_numbers.h"
#include "platform/cp850.h"

namespace dates {

using namespace platform::literals;

namespace {

// Entry s-1 is state s, the order that StateName and the state bits of the holiday masks rely on.
const std::array<std::string_view, kStateCount> kStates = {
    "Baden Würtemberg"_cp, "Bayern"_cp,          "Berlin"_cp,
    "Brandenburg"_cp,      "Bremen"_cp,          "Hamburg"_cp,
    "Hessen"_cp,           "Mecklenburg Vorpomme"_cp, "Niedersachsen"_cp,
    "Nordrheinwestfalen"_cp, "Rheinlandpfalz"_cp, "Saarland"_cp,
    "Sachsen"_cp,          "Sachsen Anhalt"_cp,  "Schleswig Holstein"_cp,
    "Thüringen"_cp,
};

const std::array<std::array<std::string_view, 12>, 2> kMonths = {{
    {"Januar", "Februar", "März"_cp, "April", "Mai", "Juni", "Juli", "August", "September",
     "Oktober", "November", "Dezember"},
    // "Mai" in English too: that is how the program has always shown it.
    {"January", "February", "March", "April", "Mai", "June", "July", "August", "September",
     "October", "November", "December"},
}};

// The first entry is also the fallback in ZodiacText, so Steinbock must stay first.
const std::array<ZodiacSign, 12> kZodiac = {{
    {"Steinbock", 22, 12, 20, 1},
    {"Wassermann", 21, 1, 19, 2},
    {"Fisch", 20, 2, 20, 3},
    {"Widder", 21, 3, 20, 4},
    {"Stier", 21, 4, 21, 5},
    {"Zwilling", 22, 5, 21, 6},
    {"Krebs", 22, 6, 22, 7},
    {"Löwe"_cp, 23, 7, 23, 8},
    {"Jungfrau", 24, 8, 23, 9},
    {"Waage", 24, 9, 23, 10},
    {"Skorpion", 24, 10, 22, 11},
    {"Schütze"_cp, 23, 11, 21, 12},
}};

// Index i is the season before kSeasonStarts[i]; the fifth entry is the winter from 22 December
// on.
const std::array<std::array<std::string_view, 5>, 2> kSeasons = {{
    {"Winter", "Frühling"_cp, "Sommer", "Herbst", "Winter"},
    {"Winter", "Spring", "Summer", "Fall", "Winter"},
}};

struct DayOfMonth {
  int day, month;
};
// Day and month pairs, in the order of the year, that open spring, summer, fall and winter.
const std::array<DayOfMonth, 4> kSeasonStarts = {{{21, 3}, {21, 6}, {23, 9}, {22, 12}}};

int LanguageIndex(int language) { return language == 1 ? 1 : 0; }

}  // namespace

std::string_view StateName(int state) {
  return state >= 1 && state <= kStateCount ? kStates[state - 1] : std::string_view();
}
const std::array<std::string_view, kStateCount>& StateNames() { return kStates; }

std::string_view MonthName(int month, int language) {
  if (month < 1 || month > 12) return {};
  return kMonths[LanguageIndex(language)][month - 1];
}

const std::array<ZodiacSign, 12>& ZodiacSigns() { return kZodiac; }

std::string ZodiacText(int month, int day) {
  // 15 August gives 815, which lies in Löwe's range 723..823; the first matching entry wins.
  const int key = 100 * month + day;
  const ZodiacSign* sign = &kZodiac[0];  // the turn of the year matches no range
  for (const ZodiacSign& z : kZodiac) {
    if (100 * z.fromMonth + z.fromDay <= key && key <= 100 * z.toMonth + z.toDay) {
      sign = &z;
      break;
    }
  }
  std::string text(sign->name);
  text += " (" + std::to_string(sign->fromDay) + "." + std::to_string(sign->fromMonth) + ".-" +
          std::to_string(sign->toDay) + "." + std::to_string(sign->toMonth) + ".)";
  // Longer text is cut to 25 characters.
  if (text.size() > 25) text.resize(25);
  return text;
}

std::string_view SeasonName(int year, int month, int day, int language) {
  const auto& names = kSeasons[LanguageIndex(language)];
  // Checked before the loop because no later start exists in the same year.
  if (month == 12 && day >= 22) return names[4];
  const int d = DayOfYear(year, month, day);
  // The first start lying after the date names the season, and a start day itself already belongs
  // to the new season. For example, 10 May is day 130, and 21 June (day 172) is the first later
  // start, giving names[1].
  for (size_t i = 0; i < kSeasonStarts.size(); ++i) {
    if (DayOfYear(year, kSeasonStarts[i].month, kSeasonStarts[i].day) > d) return names[i];
  }
  return names[4];
}

}  // namespace dates
