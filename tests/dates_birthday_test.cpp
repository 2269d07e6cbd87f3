#include <gtest/gtest.h>

#include "calendar/date_birthday.h"

namespace {

TEST(DatesBirthday, DayMonthFromText) {
  struct Case {
    const char* text;
    int day, month;  // -1: no birthday
  } cases[] = {
      {"29.02.1980", 29, 2}, {"01.12.", 1, 12}, {"05.06.33", 5, 6}, {" 5.06.1970", 5, 6},
      {"", -1, -1},          {"10", -1, -1},    {"ab.cd.1990", -1, -1}, {"12.x1.1990", -1, -1},
      {"1.2.1990", -1, -1},  {"12.0", 12, 0},
  };
  for (const Case& c : cases) {
    auto dm = dates::BirthdayDayMonth(c.text);
    if (c.day < 0) {
      EXPECT_FALSE(dm.has_value()) << c.text;
    } else {
      ASSERT_TRUE(dm.has_value()) << c.text;
      EXPECT_EQ(dm->day, c.day) << c.text;
      EXPECT_EQ(dm->month, c.month) << c.text;
    }
  }
}

TEST(DatesBirthday, Distance) {
  struct Case {
    int y, m, d;     // today
    int bd, bm;      // birthday
    int distance;    // -1: none
  } cases[] = {
      {2001, 6, 10, 10, 6, 0},
      {2001, 6, 10, 11, 6, 1},
      {2001, 6, 10, 20, 6, 10},
      {2001, 6, 10, 9, 6, 364},    // yesterday
      {2001, 12, 30, 2, 1, 3},     // over the turn of the year
      {2004, 12, 30, 2, 1, 2},     // 365 also in leap years
      {2004, 12, 31, 1, 1, 1},     // would be 0: tomorrow, not today
      {2001, 2, 28, 29, 2, 0},     // 29 February on 28 February of a common year
      {2004, 2, 28, 29, 2, 1},
      {2004, 2, 29, 29, 2, 0},
      {2001, 3, 1, 29, 2, 364},
      {2001, 6, 10, 31, 2, -1},    // impossible day
      {2001, 6, 10, 0, 0, -1},
      {2079, 1, 1, 1, 1, -1},      // today outside the range
  };
  for (const Case& c : cases) {
    auto d = dates::BirthdayDistance(c.y, c.m, c.d, dates::DayMonth{c.bd, c.bm});
    if (c.distance < 0) {
      EXPECT_FALSE(d.has_value()) << c.bd << "." << c.bm;
    } else {
      ASSERT_TRUE(d.has_value()) << c.bd << "." << c.bm;
      EXPECT_EQ(*d, c.distance) << c.y << "-" << c.m << "-" << c.d << " / " << c.bd << "." << c.bm;
    }
  }
}

}  // namespace
