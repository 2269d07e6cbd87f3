/*
 * Steps a month and year through the calendar's range, with years wrapping at its ends, and lays
 * out one month as day cells and week number labels in window coordinates. LayoutMonth places the
 * 1st in the row of its weekday and moves one column right after each Sunday.
 */
#include "calendar/month_grid.h"

#include "calendar/date_numbers.h"

namespace calendar {

int WrapYear(int year) {
  constexpr int span = kLastCalendarYear - kFirstCalendarYear + 1;
  // The span is 8500. Year 10000 gives offset 0 and so 1500; year 1499 gives -1, which is moved to
  // 8499 and so gives 9999.
  int offset = (year - kFirstCalendarYear) % span;
  if (offset < 0) offset += span;
  return kFirstCalendarYear + offset;
}

MonthYear NextMonth(MonthYear m) {
  if (m.month >= 12) return MonthYear{1, WrapYear(m.year + 1)};
  return MonthYear{m.month + 1, m.year};
}

MonthYear PreviousMonth(MonthYear m) {
  if (m.month <= 1) return MonthYear{12, WrapYear(m.year - 1)};
  return MonthYear{m.month - 1, m.year};
}

MonthYear NextYear(MonthYear m) { return MonthYear{m.month, WrapYear(m.year + 1)}; }

MonthYear PreviousYear(MonthYear m) { return MonthYear{m.month, WrapYear(m.year - 1)}; }

MonthGrid LayoutMonth(int year, int month, int x0) {
  MonthGrid grid;
  const int last = dates::DaysInMonth(year, month);
  int column = x0;
  // Row 4 is Monday, so a 1st falling on a Wednesday goes on row 6.
  int row = kMondayRow + dates::WeekdayMondayFirst(year, month, 1);
  for (int day = 1; day <= last; ++day) {
    // Sunday is row 10, the last row of a column; after it the next day starts a new column at row
    // 4.
    const bool sunday = row == kMondayRow + 6;
    grid.days.push_back(GridDay{day, column, row, sunday});
    // One column is one ISO week, so a second label there would repeat the first.
    if ((day == 1 || sunday || day == last) && (grid.weeks.empty() || grid.weeks.back().column != column))
      grid.weeks.push_back(GridWeekNumber{column, dates::WeekNumber(year, month, day)});
    if (sunday) {
      row = kMondayRow;
      column += kWeekColumnWidth;
    } else {
      ++row;
    }
  }
  return grid;
}

}  // namespace calendar
