#include <gtest/gtest.h>

#include "calendar/date_holidays.h"
#include "calendar/date_numbers.h"
#include "platform/cp850.h"

namespace {

using namespace platform::literals;
using dates::Date;

// Anonymous Gregorian algorithm (Meeus/Jones/Butcher), independent of Gauss's rule.
Date EasterOracle(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return Date{y, month, day};
}

class DatesHolidays : public ::testing::Test {
 protected:
  void SetUp() override { dates::ResetHolidays(); }
  void TearDown() override { dates::ResetHolidays(); }
};

TEST_F(DatesHolidays, EasterEdges) {
  EXPECT_EQ(dates::DateFromDayNumber(dates::EasterDayNumber(2000)), (Date{2000, 4, 23}));
  EXPECT_EQ(dates::DateFromDayNumber(dates::EasterDayNumber(2001)), (Date{2001, 4, 15}));
  EXPECT_EQ(dates::DateFromDayNumber(dates::EasterDayNumber(1954)), (Date{1954, 4, 18}));
  EXPECT_EQ(dates::DateFromDayNumber(dates::EasterDayNumber(1981)), (Date{1981, 4, 19}));
  EXPECT_EQ(dates::DateFromDayNumber(dates::EasterDayNumber(2008)), (Date{2008, 3, 23}));
  EXPECT_EQ(dates::EasterDayNumber(1899), 65535);
  EXPECT_EQ(dates::EasterDayNumber(2079), 65535);
}

TEST_F(DatesHolidays, EasterWholeRangeAgainstSecondAlgorithm) {
  for (int y = 1900; y <= 2078; ++y) {
    const int n = dates::EasterDayNumber(y);
    EXPECT_EQ(dates::DateFromDayNumber(n), EasterOracle(y)) << y;
    EXPECT_EQ(dates::DayOfWeek(n), 0) << y;
  }
}

// Every entry in every year: at its offset from Easter, or on its fixed day,
// or on the Sunday four weeks before 25 December.
TEST_F(DatesHolidays, TableWholeRange) {
  const int easterOffset[] = {0, 0, -46, -7, -2, -1, 0, 1, 7, 0, 39, 49, 50, 60, 0, 0, 0, 0, 0, 0};
  for (int y = 1900; y <= 2078; ++y) {
    const int easter = dates::EasterDayNumber(y);
    for (int i : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14})
      ASSERT_EQ(dates::HolidayDate(y, i), easter + easterOffset[i - 1]) << y << " entry " << i;
    ASSERT_EQ(dates::HolidayDate(y, 1), dates::DayNumber(y, 1, 1));
    ASSERT_EQ(dates::HolidayDate(y, 2), dates::DayNumber(y, 1, 6));
    ASSERT_EQ(dates::HolidayDate(y, 10), dates::DayNumber(y, 5, 1));
    ASSERT_EQ(dates::HolidayDate(y, 15), dates::DayNumber(y, 8, 15));
    ASSERT_EQ(dates::HolidayDate(y, 16), dates::DayNumber(y, 10, 3));
    ASSERT_EQ(dates::HolidayDate(y, 17), dates::DayNumber(y, 11, 1));
    ASSERT_EQ(dates::HolidayDate(y, 19), dates::DayNumber(y, 12, 25));
    ASSERT_EQ(dates::HolidayDate(y, 20), dates::DayNumber(y, 12, 26));
    const int advent = dates::HolidayDate(y, 18);
    const int christmas = dates::DayNumber(y, 12, 25);
    ASSERT_EQ(dates::DayOfWeek(advent), 0) << y;
    ASSERT_GE(christmas - advent, 22) << y;
    ASSERT_LE(christmas - advent, 28) << y;
  }
}

TEST_F(DatesHolidays, MovableEdges) {
  auto dateOf = [](int y, int entry) { return dates::DateFromDayNumber(dates::HolidayDate(y, entry)); };
  EXPECT_EQ(dateOf(2001, 18), (Date{2001, 12, 2}));   // 1.Advent
  EXPECT_EQ(dateOf(2000, 18), (Date{2000, 12, 3}));   // 24 December a Sunday
  EXPECT_EQ(dateOf(2001, 3), (Date{2001, 2, 28}));    // Aschermittwoch
  EXPECT_EQ(dateOf(2001, 11), (Date{2001, 5, 24}));   // Christi Himmelfahrt
  EXPECT_EQ(dateOf(2001, 14), (Date{2001, 6, 14}));   // Fronleichnam
  EXPECT_EQ(dateOf(2001, 4), (Date{2001, 4, 8}));     // Palmsonntag
  std::string name;
  dates::HolidayDate(2001, 2, &name);
  EXPECT_EQ(name, "Heilige Dreikönig"_cp);
  EXPECT_EQ(dates::HolidayDate(2001, 0), 65535);
  EXPECT_EQ(dates::HolidayDate(2001, 21), 65535);
}

TEST_F(DatesHolidays, RuleGrammar) {
  const int easter = dates::EasterDayNumber(2001);  // Sunday 15 April
  const int xmasEve = dates::DayNumber(2001, 12, 24);
  struct Case {
    const char* rule;
    int expected;
  } cases[] = {
      {"ve;x", easter},                 // lower case reads as upper case
      {"VE+3d;x", easter + 3},
      {"VE-3D;x", easter - 3},
      {"VE*3d;x", easter - 3},          // any sign but "+" subtracts
      {"VE+d;x", easter + 1},           // no digits: one
      {"VE+2w;x", easter + 14},
      {"VE+12345d;x", easter},          // at most four digits: "5" is taken for the unit
      {"VE+5q;x", easter},              // unknown unit: no offset
      {"VE+5;x", easter},               // no unit at all
      {"VE+0d+00;x", easter},           // already a Sunday: stays
      {"VE+1d+00;x", easter + 7},       // forward to the next Sunday
      {"VE+1d-00;x", easter},           // back to the Sunday before
      {"VE+1d+9;x", easter + 1},        // no weekday: no adjustment
      {"VE+1d+07;x", easter + 1},       // weekday out of range: no adjustment
      {"VX;x", xmasEve},
      {"VX-1w;x", xmasEve - 7},
      {"VQ;x", 65535},                  // unknown base date
      {"V;x", 65535},
      {";x", 65535},
      {"F2902;x", 65535},               // 2001 is no leap year
      {"F3112;x", dates::DayNumber(2001, 12, 31)},
      {"F31;x", 65535},
      {"F0a01;x", 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(dates::EvaluateHolidayRule(2001, c.rule), c.expected) << c.rule;
  // Far outside the range: no date rather than a wrapped one.
  EXPECT_EQ(dates::EvaluateHolidayRule(1900, "VE-9999w;x"), 65535);
  EXPECT_EQ(dates::EvaluateHolidayRule(2078, "VX+9999w;x"), 65535);
}

TEST_F(DatesHolidays, IsHolidayAndCache) {
  EXPECT_EQ(dates::Holidays().year, 0);
  for (uint16_t d : dates::Holidays().days) EXPECT_EQ(d, 65535);
  EXPECT_TRUE(dates::IsHoliday(2001, 2, 28));   // Aschermittwoch, a feast day only
  EXPECT_EQ(dates::Holidays().year, 2001);
  EXPECT_TRUE(dates::IsHoliday(2001, 12, 2));   // 1.Advent
  EXPECT_TRUE(dates::IsHoliday(2001, 4, 14));   // Karsamstag
  EXPECT_FALSE(dates::IsHoliday(2001, 4, 20));
  EXPECT_TRUE(dates::IsHoliday(dates::DayNumber(2001, 10, 3)));

  const dates::HolidayCache before = dates::Holidays();
  EXPECT_FALSE(dates::IsHoliday(2079, 1, 1));
  EXPECT_FALSE(dates::IsHoliday(1899, 12, 31));
  EXPECT_FALSE(dates::IsHoliday(2001, 2, 29));
  EXPECT_EQ(dates::Holidays().year, before.year);
  EXPECT_EQ(dates::Holidays().days, before.days);

  EXPECT_TRUE(dates::IsHoliday(2000, 12, 3));   // another year recomputes
  EXPECT_EQ(dates::Holidays().year, 2000);
  EXPECT_FALSE(dates::IsHoliday(2000, 12, 2));
}

TEST_F(DatesHolidays, FreshCacheNeverMatchesInvalidDays) {
  // The start values are 65535; no date may be taken for a holiday because of them.
  EXPECT_FALSE(dates::IsHoliday(0, 0, 65535));
  EXPECT_EQ(dates::WorkingDaysInMonth(1, 2079, 1), 22);  // outside the range: no holidays at all
}

TEST_F(DatesHolidays, GetHoliday) {
  dates::Holiday h = dates::GetHoliday(11, 2001);
  EXPECT_EQ(h.date, (Date{2001, 5, 24}));
  EXPECT_EQ(h.name, "Christi Himmelfahrt");
  h = dates::GetHoliday(9, 2001);
  EXPECT_EQ(h.name, "Weißer Sonntag"_cp);
  h = dates::GetHoliday(21, 2001);
  EXPECT_EQ(h.date, (Date{0, 0, 0}));
  EXPECT_EQ(h.name, "");
}

TEST_F(DatesHolidays, WorkingDaysInMonth) {
  EXPECT_EQ(dates::WorkingDaysInMonth(3, 2001, 6), 20);  // Berlin: Pfingstmontag only
  EXPECT_EQ(dates::WorkingDaysInMonth(2, 2001, 6), 19);  // Bayern: and Fronleichnam
  EXPECT_EQ(dates::WorkingDaysInMonth(12, 2001, 8), 22); // Saarland: 15 August, a Wednesday
  EXPECT_EQ(dates::WorkingDaysInMonth(1, 2001, 8), 23);
  EXPECT_EQ(dates::WorkingDaysInMonth(1, 2001, 2), 20);  // Aschermittwoch does not count
  EXPECT_EQ(dates::WorkingDaysInMonth(16, 2001, 1), 22); // Neujahr, Monday
  EXPECT_EQ(dates::WorkingDaysInMonth(1, 2001, 1), 22);  // Heilige Dreikönig is a Saturday
  EXPECT_EQ(dates::WorkingDaysInMonth(1, 2002, 1), 22);  // 1 January Tuesday, 6 January Sunday
  EXPECT_EQ(dates::WorkingDaysInMonth(2, 2003, 1), 21);  // Bayern: 1 Wednesday, 6 Monday
  EXPECT_EQ(dates::WorkingDaysInMonth(3, 2003, 1), 22);  // Berlin: only 1 January
  EXPECT_EQ(dates::Holidays().year, 2003);
}

TEST_F(DatesHolidays, Masks) {
  const uint32_t expected[] = {65535, 3, 0, 0, 65535, 65535, 65535, 65535, 0, 65535,
                               65535, 65535, 65535, 3651, 2050, 65535, 3587, 0, 65535, 65535};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(dates::HolidayStateMasks()[i], expected[i]) << i;
  const std::string_view rules[] = {
      "F0101;Neujahr",           "F0601;Heilige Dreikönig"_cp, "VE-40d-03;Aschermittwoch",
      "VE-1w;Palmsonntag",       "VE-2d;Karfreitag",           "VE-1d;Karsamstag",
      "VE;Ostersonntag",         "VE+01d;Ostermontag",         "VE+1w;Weißer Sonntag"_cp,
      "F0105;Tag der Arbeit",    "VE+35d+04;Christi Himmelfahrt", "VE+49d;Pfingstsonntag",
      "VE+50d;Pfingstmontag",    "VE+60d;Fronleichnam",        "F1508;Mariä Himmelfahrt"_cp,
      "F0310;Tag der dt. Einheit", "F0111;Allerheiligen",      "VA;1.Advent",
      "VX+1d;1. Weihnachtsfeiertag", "VX+2d;2. Weihnachtsfeiertag",
  };
  for (int i = 0; i < 20; ++i) {
    const std::string_view r = dates::HolidayRules()[i];
    EXPECT_EQ(r, rules[i]) << i;
    EXPECT_LE(r.size(), 32u) << r;
    // Both ways of asking give the name after the ";".
    std::string name;
    dates::HolidayDate(2001, i + 1, &name);
    EXPECT_EQ(name, r.substr(r.find(';') + 1));
    EXPECT_EQ(dates::GetHoliday(i + 1, 2001).name, name);
  }
}

}  // namespace
