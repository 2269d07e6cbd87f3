#include <gtest/gtest.h>

#include <string>

#include "calendar/month_grid.h"

namespace {

using calendar::MonthYear;

TEST(CalendarMonths, StepsAndYearWrap) {
  struct Case {
    MonthYear from;
    MonthYear (*step)(MonthYear);
    MonthYear to;
  } cases[] = {
      {{1, 2001}, calendar::PreviousMonth, {12, 2000}},
      {{12, 2001}, calendar::NextMonth, {1, 2002}},
      {{6, 2001}, calendar::NextMonth, {7, 2001}},
      {{6, 2001}, calendar::PreviousMonth, {5, 2001}},
      {{5, 9999}, calendar::NextYear, {5, 1500}},
      {{5, 1500}, calendar::PreviousYear, {5, 9999}},
      {{12, 9999}, calendar::NextMonth, {1, 1500}},
      {{1, 1500}, calendar::PreviousMonth, {12, 9999}},
      {{3, 2078}, calendar::NextYear, {3, 2079}},
  };
  for (const Case& c : cases) {
    const MonthYear got = c.step(c.from);
    EXPECT_EQ(got, c.to) << c.from.month << "/" << c.from.year << " gave " << got.month << "/" << got.year;
  }
  EXPECT_EQ(calendar::WrapYear(10000), 1500);
  EXPECT_EQ(calendar::WrapYear(1499), 9999);
  EXPECT_EQ(calendar::WrapYear(2001), 2001);
}

// The week numbers as (column, number) pairs, columns relative to the slot.
std::string Weeks(int year, int month) {
  std::string s;
  for (const auto& w : calendar::LayoutMonth(year, month, 0).weeks)
    s += std::to_string(w.column) + ":" + std::to_string(w.week) + " ";
  return s;
}

TEST(CalendarMonths, WeekNumbersUnderTheFirstEverySundayAndTheLastDay) {
  // July 2001 starts on a Sunday: its first column holds the 1st alone.
  EXPECT_EQ(Weeks(2001, 7), "0:26 4:27 8:28 12:29 16:30 20:31 ");
  // February 2016: 29 days, the 29th a Monday in a column of its own.
  EXPECT_EQ(Weeks(2016, 2), "0:5 4:6 8:7 12:8 16:9 ");
  // January 2005 starts on Saturday in week 53 of 2004.
  EXPECT_EQ(Weeks(2005, 1), "0:53 4:1 8:2 12:3 16:4 20:5 ");
  // December 2007 ends on a Monday of week 1 of 2008.
  EXPECT_EQ(Weeks(2007, 12), "0:48 4:49 8:50 12:51 16:52 20:1 ");
  // Outside the day-number range the weeks still count (ISO, Gregorian).
  EXPECT_EQ(Weeks(9999, 12), "0:48 4:49 8:50 12:51 16:52 ");
}

TEST(CalendarMonths, DaysGoDownTheWeekdaysAndOnAfterSunday) {
  const auto grid = calendar::LayoutMonth(2016, 2, 28);
  ASSERT_EQ(grid.days.size(), 29u);
  EXPECT_EQ(grid.days[0].column, 28);  // 1 February 2016, a Monday
  EXPECT_EQ(grid.days[0].row, 4);
  EXPECT_EQ(grid.days[6].row, 10);  // the 7th, a Sunday
  EXPECT_TRUE(grid.days[6].sunday);
  EXPECT_FALSE(grid.days[5].sunday);
  EXPECT_EQ(grid.days[7].column, 32);
  EXPECT_EQ(grid.days[7].row, 4);
  EXPECT_EQ(grid.days[28].column, 44);
  EXPECT_EQ(grid.days[28].row, 4);
  const auto july = calendar::LayoutMonth(2001, 7, 5);
  EXPECT_EQ(july.days[0].row, 10);  // Sunday 1 July
  EXPECT_EQ(july.days[1].column, 9);
  EXPECT_EQ(july.days[1].row, 4);
  EXPECT_EQ(calendar::LayoutMonth(2000, 2, 0).days.size(), 29u);
  EXPECT_EQ(calendar::LayoutMonth(1900, 2, 0).days.size(), 28u);
}

}  // namespace
