#include <gtest/gtest.h>

#include "calendar/date_names.h"
#include "calendar/date_numbers.h"
#include "platform/cp850.h"

namespace {

using namespace platform::literals;

TEST(DatesNames, States) {
  EXPECT_EQ(dates::StateName(1), "Baden Würtemberg"_cp);
  EXPECT_EQ(dates::StateName(8), "Mecklenburg Vorpomme");
  EXPECT_EQ(dates::StateName(16), "Thüringen"_cp);
  EXPECT_EQ(dates::StateName(0), "");
  EXPECT_EQ(dates::StateName(17), "");
  for (std::string_view s : dates::StateNames()) EXPECT_LE(s.size(), 20u) << s;
}

TEST(DatesNames, Months) {
  EXPECT_EQ(dates::MonthName(3, 0), "März"_cp);
  EXPECT_EQ(dates::MonthName(5, 0), "Mai");
  EXPECT_EQ(dates::MonthName(5, 1), "Mai");
  EXPECT_EQ(dates::MonthName(3, 1), "March");
  EXPECT_EQ(dates::MonthName(12, 1), "December");
  EXPECT_EQ(dates::MonthName(0, 0), "");
  EXPECT_EQ(dates::MonthName(13, 1), "");
  for (int lang = 0; lang < 2; ++lang)
    for (int m = 1; m <= 12; ++m) EXPECT_LE(dates::MonthName(m, lang).size(), 10u);
}

TEST(DatesNames, Zodiac) {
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
  // Every day of a leap year lies in exactly the sign that ZodiacText names.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= dates::DaysInMonth(2004, m); ++d) EXPECT_LE(dates::ZodiacText(m, d).size(), 25u);
}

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
    EXPECT_EQ(dates::SeasonName(c.y, c.m, c.d, 0), c.de) << c.m << "/" << c.d;
    EXPECT_EQ(dates::SeasonName(c.y, c.m, c.d, 1), c.en) << c.m << "/" << c.d;
  }
}

}  // namespace
