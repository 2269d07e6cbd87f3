/*
 * Checks the day-number arithmetic. Day numbers count from 0 on 1 January 1900 to 65378 on 31
 * December 2078. 65535 is returned for any invalid or out-of-range date, and DateFromDayNumber
 * answers out-of-range numbers with Date{0, 0, 0}. Hand-picked edge cases come first; then every
 * day of the range is compared with std::chrono, whose sys_days supply the reference day count,
 * weekdays and ISO week. Several functions also accept (0, 0, n) to take a day number n. The last
 * test installs a FakeClock through platform::SetClock and passes nullptr at the end.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "calendar/date_numbers.h"
#include "platform/clock.h"

namespace {

using namespace std::chrono;
using dates::Date;

// The unsigned casts match the constructors of chrono month and day, which take unsigned values.
sys_days Civil(int y, int m, int d) { return sys_days(year(y) / month(unsigned(m)) / day(unsigned(d))); }

// ISO 8601 week computed from the Thursday of the date's week.
int IsoWeek(sys_days d) {
  // Subtracting iso from 4 moves to the Thursday of the same Monday-based week. For example, a
  // Saturday (6) moves back two days.
  const unsigned iso = weekday(d).iso_encoding();  // Monday 1 .. Sunday 7
  const sys_days thursday = d + days(4 - int(iso));
  const year_month_day t(thursday);
  // The ISO week belongs to the year of that Thursday, so whole weeks counted from its 1 January
  // give the week number. For 1 January 2005, a Saturday, the Thursday is 30 December 2004 at
  // offset 364, and 364 / 7 + 1 = 53.
  return int((thursday - sys_days(t.year() / January / 1)).count() / 7 + 1);
}

// 1900 is not a leap year, so 1 March 1900 is 31 + 28 = 59. 29 February of 1900 and of 2001 gives
// 65535, as do month 0 or 13, day 0, 31 April and any date outside 1900..2078.
TEST(DatesNumbers, DayNumberEdges) {
  struct Case {
    int y, m, d, n;
  } cases[] = {
      {1900, 1, 1, 0},      {1900, 1, 31, 30},    {1900, 2, 1, 31},    {1900, 2, 28, 58},
      {1900, 3, 1, 59},     {1970, 1, 1, 25567},  {2078, 12, 31, 65378}, {2079, 1, 1, 65535},
      {2001, 2, 29, 65535}, {2000, 2, 29, 36583}, {1899, 12, 31, 65535}, {1900, 2, 29, 65535},
      {2001, 4, 31, 65535}, {2001, 13, 1, 65535}, {2001, 0, 1, 65535},   {2001, 1, 0, 65535},
  };
  for (const Case& c : cases) EXPECT_EQ(dates::DayNumber(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
  // The (0, 0, n) form takes a day number.
  EXPECT_EQ(dates::DayNumber(0, 0, 12345), 12345);
  // 65379 is one past the last valid day, so it is rejected like an invalid date.
  EXPECT_EQ(dates::DayNumber(0, 0, 65379), 65535);
}

// This is the inverse of DayNumber. Any number past 65378, 65535 included, and any negative number
// gives Date{0, 0, 0}.
TEST(DatesNumbers, DateFromDayNumberEdges) {
  EXPECT_EQ(dates::DateFromDayNumber(0), (Date{1900, 1, 1}));
  EXPECT_EQ(dates::DateFromDayNumber(30), (Date{1900, 1, 31}));
  EXPECT_EQ(dates::DateFromDayNumber(31), (Date{1900, 2, 1}));
  EXPECT_EQ(dates::DateFromDayNumber(58), (Date{1900, 2, 28}));
  EXPECT_EQ(dates::DateFromDayNumber(59), (Date{1900, 3, 1}));
  EXPECT_EQ(dates::DateFromDayNumber(65378), (Date{2078, 12, 31}));
  EXPECT_EQ(dates::DateFromDayNumber(65379), (Date{0, 0, 0}));
  EXPECT_EQ(dates::DateFromDayNumber(65535), (Date{0, 0, 0}));
  EXPECT_EQ(dates::DateFromDayNumber(-1), (Date{0, 0, 0}));
}

TEST(DatesNumbers, ValidityAndMonthLengths) {
  // The Gregorian leap rule: 2000 is divisible by 400 and is a leap year, while 1900 and 2100 are
  // divisible by 100 only and are not.
  EXPECT_TRUE(dates::IsLeapYear(2000));
  EXPECT_FALSE(dates::IsLeapYear(1900));
  EXPECT_TRUE(dates::IsLeapYear(2004));
  EXPECT_FALSE(dates::IsLeapYear(2001));
  EXPECT_FALSE(dates::IsLeapYear(2100));
  const int lengths2001[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(dates::DaysInMonth(2001, m), lengths2001[m - 1]);
  EXPECT_EQ(dates::DaysInMonth(2004, 2), 29);
  EXPECT_TRUE(dates::IsValidDate(1900, 1, 1));
  EXPECT_TRUE(dates::IsValidDate(2078, 12, 31));
  // IsValidDate also enforces the day-number range, so the days just outside it fail even though
  // they are real dates.
  EXPECT_FALSE(dates::IsValidDate(1899, 12, 31));
  EXPECT_FALSE(dates::IsValidDate(2079, 1, 1));
  EXPECT_FALSE(dates::IsValidDate(2001, 2, 29));
  EXPECT_TRUE(dates::IsValidDate(2004, 2, 29));
}

TEST(DatesNumbers, WeekdayAndWeekEdges) {
  // DayOfWeek counts Sunday as 0, so Monday is 1, while WeekdayMondayFirst counts Monday as 0. The
  // (0, 0, 0) form reads day number 0, which is 1 January 1900.
  EXPECT_EQ(dates::DayOfWeek(2001, 1, 1), 1);
  EXPECT_EQ(dates::WeekdayMondayFirst(2001, 1, 1), 0);
  EXPECT_EQ(dates::DayOfWeek(0, 0, 0), 1);  // 1 January 1900 was a Monday
  // 31 December 2004 and 1 January 2005 both lie in ISO week 53 of 2004. 31 December 2007 is a
  // Monday whose Thursday is 3 January 2008, so it is week 1.
  EXPECT_EQ(dates::WeekNumber(2001, 1, 1), 1);
  EXPECT_EQ(dates::WeekNumber(2004, 12, 31), 53);
  EXPECT_EQ(dates::WeekNumber(2005, 1, 1), 53);
  EXPECT_EQ(dates::WeekNumber(2007, 12, 31), 1);
  EXPECT_EQ(dates::WeekNumber(0, 0, dates::DayNumber(2005, 1, 1)), 53);
  EXPECT_EQ(dates::DayOfYear(2001, 1, 1), 1);
  EXPECT_EQ(dates::DayOfYear(2001, 12, 31), 365);
  EXPECT_EQ(dates::DayOfYear(2004, 12, 31), 366);
  // 2004 is a leap year, so 1 March is day 31 + 29 + 1 = 61.
  EXPECT_EQ(dates::DayOfYear(0, 0, dates::DayNumber(2004, 3, 1)), 61);
}

// WeekdayMondayFirst must give the right weekday even for years where DayNumber gives 65535. It is
// probed on the 1st, the 15th and the last day of every month.
TEST(DatesNumbers, WeekdayMondayFirstOutsideTheDayRange) {
  // Checked against the proleptic Gregorian calendar far outside 1900..2078.
  for (int y : {1, 400, 1582, 1600, 1899, 2079, 2100, 2400, 9999}) {
    for (int m = 1; m <= 12; ++m) {
      for (int d : {1, 15, dates::DaysInMonth(y, m)}) {
        // iso_encoding runs from Monday 1 to Sunday 7, so subtracting 1 gives the Monday-first
        // 0..6 scale.
        const int expected = int(weekday(Civil(y, m, d)).iso_encoding()) - 1;
        EXPECT_EQ(dates::WeekdayMondayFirst(y, m, d), expected) << y << "-" << m << "-" << d;
      }
    }
  }
}

// Every day of the range against std::chrono: day numbers both ways, both
// weekday conventions, day of year and ISO week.
TEST(DatesNumbers, WholeRangeAgainstChrono) {
  // expectedN counts the days visited; it must equal both DayNumber and the sys_days distance from
  // the epoch.
  const sys_days epoch = Civil(1900, 1, 1);
  int expectedN = 0;
  int failures = 0;
  for (int y = 1900; y <= 2078; ++y) {
    for (int m = 1; m <= 12; ++m) {
      // year_month_day_last gives the month length, for example 29 for February 2004. ASSERT stops
      // the test at the first mismatch, before the day loop would run over a wrong range.
      const int len = int(unsigned(year_month_day_last(year(y) / month(unsigned(m)) / last).day()));
      ASSERT_EQ(dates::DaysInMonth(y, m), len) << y << "-" << m;
      for (int d = 1; d <= len; ++d, ++expectedN) {
        const sys_days sd = Civil(y, m, d);
        const int n = dates::DayNumber(y, m, d);
        // c_encoding counts Sunday as 0, matching DayOfWeek. (wdSun + 6) % 7 turns that into
        // Monday-first, so Sunday 0 becomes 6 and Monday 1 becomes 0.
        const int wdSun = int(weekday(sd).c_encoding());
        const int doy = int((sd - sys_days(year(y) / January / 1)).count()) + 1;
        // All checks are folded into one flag so that a single broken function yields one report
        // per bad day, not one per comparison.
        const bool ok = n == expectedN && n == int((sd - epoch).count()) &&
                        dates::DateFromDayNumber(n) == (Date{y, m, d}) && dates::DayOfWeek(y, m, d) == wdSun &&
                        dates::DayOfWeek(n) == wdSun && dates::WeekdayMondayFirst(y, m, d) == (wdSun + 6) % 7 &&
                        dates::DayOfYear(y, m, d) == doy && dates::DayOfYear(n) == doy &&
                        dates::WeekNumber(y, m, d) == IsoWeek(sd) && dates::WeekNumber(n) == IsoWeek(sd);
        // Only the first ten bad days are reported in detail; failures keeps counting for the
        // final check.
        if (!ok && ++failures <= 10) {
          ADD_FAILURE() << y << "-" << m << "-" << d << ": n=" << n << " expected " << expectedN
                        << " dow=" << dates::DayOfWeek(y, m, d) << "/" << wdSun
                        << " week=" << dates::WeekNumber(y, m, d) << "/" << IsoWeek(sd);
        }
      }
    }
  }
  // 65379 days are the numbers 0..65378, which is every day of 1900..2078.
  EXPECT_EQ(expectedN, 65379);
  EXPECT_EQ(failures, 0);
}

TEST(DatesNumbers, DayDifference) {
  // DayDifference(a, b) is a - b when a is not earlier than b.
  EXPECT_EQ(dates::DayDifference(100, 40), 60);
  EXPECT_EQ(dates::DayDifference(40, 40), 0);
  // An earlier first day gives 65535 rather than a negative count.
  EXPECT_EQ(dates::DayDifference(39, 40), 65535);
}

// The fake clock fixes today at a leap day, 29 February 2004, so TodayDayNumber must agree with
// DayNumber on that date.
TEST(DatesNumbers, TodayFromThePlatformClock) {
  platform::LocalTime t;
  t.year = 2004;
  t.month = 2;
  t.day = 29;
  platform::SetClock(std::make_unique<platform::FakeClock>(t));
  EXPECT_EQ(dates::TodayDayNumber(), dates::DayNumber(2004, 2, 29));
  EXPECT_EQ(dates::CurrentYear(), 2004);
  // nullptr is passed at the end so the fake clock is not left installed for later tests.
  platform::SetClock(nullptr);
}

}  // namespace
