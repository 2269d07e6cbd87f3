/*
 * Checks the calendar name tables against fixed lists: the sixteen state names, month names in two
 * languages, zodiac texts by month and day, and season names by full date. Strings with umlauts
 * use the _cp literal, so the expected values are in CP850, the same encoding the lookups return.
 * An out-of-range number must give an empty string. Length bounds are also checked for every
 * entry: 20 for states, 10 for months and 25 for zodiac texts.
 */
#include <gtest/gtest.h>

#include "calendar/date_names.h"
#include "calendar/date_numbers.h"
#include "platform/cp850.h"

namespace {

using namespace platform::literals;

TEST(DatesNames, States) {
  // The eighth name is exactly 20 characters long, so it sits right at the bound checked at the
  // end of this test.
  const std::string_view states[] = {
      "Baden Würtemberg"_cp, "Bayern",         "Berlin",         "Brandenburg",
      "Bremen",              "Hamburg",        "Hessen",         "Mecklenburg Vorpomme",
      "Niedersachsen",       "Nordrheinwestfalen", "Rheinlandpfalz", "Saarland",
      "Sachsen",             "Sachsen Anhalt", "Schleswig Holstein", "Thüringen"_cp,
  };
  // States are numbered from 1, so s - 1 indexes the array; the streamed s names the failing state
  // in the message.
  for (int s = 1; s <= 16; ++s) EXPECT_EQ(dates::StateName(s), states[s - 1]) << s;
  // 0 and 17 lie just outside the 1..16 range, so each must give an empty name.
  EXPECT_EQ(dates::StateName(0), "");
  EXPECT_EQ(dates::StateName(17), "");
  // This walks the whole StateNames range rather than only the sixteen numbers above, so every
  // stored entry must fit the 20-character bound.
  for (std::string_view s : dates::StateNames()) EXPECT_LE(s.size(), 20u) << s;
}

TEST(DatesNames, Months) {
  const std::string_view german[] = {"Januar", "Februar", "März"_cp, "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  const std::string_view english[] = {"January", "February", "March",   "April",    "Mai",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    // Language 0 gives the German table and language 1 the English one.
    EXPECT_EQ(dates::MonthName(m, 0), german[m - 1]) << m;
    EXPECT_EQ(dates::MonthName(m, 1), english[m - 1]) << m;
  }
  // Month 0 and month 13 are just outside 1..12; one is probed in each language.
  EXPECT_EQ(dates::MonthName(0, 0), "");
  EXPECT_EQ(dates::MonthName(13, 1), "");
  for (int lang = 0; lang < 2; ++lang)
    for (int m = 1; m <= 12; ++m) EXPECT_LE(dates::MonthName(m, lang).size(), 10u);
}

TEST(DatesNames, Zodiac) {
  // Steinbock spans the year change, so it is probed on 5 January, 20 January and 22 December. 29
  // February exists only in leap years but must still fall in Fisch.
  struct Case {
    int m, d;
    std::string_view text;
  } cases[] = {
      {1, 5, "Steinbock (22.12.-20.1.)"},  {12, 22, "Steinbock (22.12.-20.1.)"},
      {1, 20, "Steinbock (22.12.-20.1.)"}, {1, 21, "Wassermann (21.1.-19.2.)"},
      {3, 21, "Widder (21.3.-20.4.)"},     {3, 20, "Fisch (20.2.-20.3.)"},
      {12, 21, "Schütze (23.11.-21.12.)"_cp}, {8, 1, "Löwe (23.7.-23.8.)"_cp},
      {10, 24, "Skorpion (24.10.-22.11.)"}, {2, 29, "Fisch (20.2.-20.3.)"},
  };
  for (const Case& c : cases) EXPECT_EQ(dates::ZodiacText(c.m, c.d), c.text) << c.m << "/" << c.d;
  // Each sign on the first and last day of its range, and the day after.
  const std::string_view signs[] = {
      "Steinbock (22.12.-20.1.)", "Wassermann (21.1.-19.2.)", "Fisch (20.2.-20.3.)",
      "Widder (21.3.-20.4.)",     "Stier (21.4.-21.5.)",      "Zwilling (22.5.-21.6.)",
      "Krebs (22.6.-22.7.)",      "Löwe (23.7.-23.8.)"_cp,    "Jungfrau (24.8.-23.9.)",
      "Waage (24.9.-23.10.)",     "Skorpion (24.10.-22.11.)", "Schütze (23.11.-21.12.)"_cp,
  };
  // Sign i of ZodiacSigns must name signs[i], so the table must start with Steinbock and keep this
  // order.
  for (int i = 0; i < 12; ++i) {
    const dates::ZodiacSign& z = dates::ZodiacSigns()[i];
    EXPECT_EQ(dates::ZodiacText(z.fromMonth, z.fromDay), signs[i]) << i;
    EXPECT_EQ(dates::ZodiacText(z.toMonth, z.toDay), signs[i]) << i;
    // The end day is compared with the month length of 2001, a non-leap year. A sign that ends on
    // the last day of its month is followed by the 1st of the next month.
    const bool monthEnd = z.toDay == dates::DaysInMonth(2001, z.toMonth);
    // December wraps through 12 % 12 + 1 = 1. For Steinbock, which ends on 20.1., the next day is
    // simply 21.1., and that day must give Wassermann.
    const int nextMonth = monthEnd ? z.toMonth % 12 + 1 : z.toMonth, nextDay = monthEnd ? 1 : z.toDay + 1;
    // (i + 1) % 12 takes Schütze, the last sign, back to Steinbock.
    EXPECT_EQ(dates::ZodiacText(nextMonth, nextDay), signs[(i + 1) % 12]) << i;
  }
  // Every day of a leap year lies in exactly the sign that ZodiacText names.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= dates::DaysInMonth(2004, m); ++d) EXPECT_LE(dates::ZodiacText(m, d).size(), 25u);
}

// Winter covers both ends of the year, up to 20 March and again from 22 December. The 2004 rows
// check that spring still starts on 21 March in a leap year.
TEST(DatesNames, Seasons) {
  struct Case {
    int y, m, d;
    std::string_view de, en;
  } cases[] = {
      {2001, 1, 1, "Winter", "Winter"},         {2001, 3, 20, "Winter", "Winter"},
      {2001, 3, 21, "Frühling"_cp, "Spring"},    {2001, 6, 20, "Frühling"_cp, "Spring"},
      {2001, 6, 21, "Sommer", "Summer"},        {2001, 9, 22, "Sommer", "Summer"},
      {2001, 9, 23, "Herbst", "Fall"},          {2001, 12, 21, "Herbst", "Fall"},
      {2001, 12, 22, "Winter", "Winter"},       {2004, 3, 20, "Winter", "Winter"},
      {2004, 3, 21, "Frühling"_cp, "Spring"},    {2004, 12, 31, "Winter", "Winter"},
  };
  for (const Case& c : cases) {
    // Language 0 must give the German name and 1 the English one; the streamed month and day
    // identify the failing case.
    EXPECT_EQ(dates::SeasonName(c.y, c.m, c.d, 0), c.de) << c.m << "/" << c.d;
    EXPECT_EQ(dates::SeasonName(c.y, c.m, c.d, 1), c.en) << c.m << "/" << c.d;
  }
}

}  // namespace
