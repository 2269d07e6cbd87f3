// The three-month calendar as numbers: months that step with the years
// wrapping between 1500 and 9999, and where each day and week number of a
// month goes in the calendar window.
#pragma once

#include <array>
#include <vector>

namespace calendar {

inline constexpr int kFirstCalendarYear = 1500;
inline constexpr int kLastCalendarYear = 9999;

struct MonthYear {
  int month = 1;  // 1..12
  int year = 2001;
  bool operator==(const MonthYear&) const = default;
};

// The year into 1500..9999: one after 9999 is 1500, one before 1500 is 9999.
int WrapYear(int year);
MonthYear NextMonth(MonthYear m);
MonthYear PreviousMonth(MonthYear m);
MonthYear NextYear(MonthYear m);
MonthYear PreviousYear(MonthYear m);

// Window-relative geometry of the calendar window.
inline constexpr std::array<int, 3> kSlotColumns = {5, 28, 51};  // slots 1, 2, 3
inline constexpr int kMonthTitleRow = 2;
inline constexpr int kMondayRow = 4;  // Monday .. Sunday on rows 4 .. 10
inline constexpr int kWeekNumberRow = 12;
inline constexpr int kWeekColumnWidth = 4;

struct GridDay {
  int day;
  int column;  // start of the 3-character cell
  int row;
  bool sunday;
};
struct GridWeekNumber {
  int column;
  int week;  // ISO week number
};
struct MonthGrid {
  std::vector<GridDay> days;            // 1 .. the month's last day
  std::vector<GridWeekNumber> weeks;    // left to right, one per column at most
};

// The month starting in column x0: one column per Monday-to-Sunday week, the
// week number under the columns of the 1st, of every Sunday and of the last day.
MonthGrid LayoutMonth(int year, int month, int x0);

}  // namespace calendar
