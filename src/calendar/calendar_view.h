// The calendar (F5): three months side by side with ISO week numbers,
// Sundays and holidays in the label colour, today marked, paged by keys.
#pragma once

#include "calendar/date_numbers.h"
#include "calendar/month_grid.h"

namespace store {
struct AddressList;
}

namespace calendar {

// The command: the calendar window over the main screen, then the main
// screen again with the current address of the list.
void ShowCalendar(store::AddressList& list);

// The key loop inside the open calendar window, starting at today's month;
// runs the stardate clock until Esc.
void CalendarLoop(const dates::Date& today);

// Clears the calendar window and draws the weekday names and the three months
// from `shown`'s predecessor to its successor.
void DrawCalendar(MonthYear shown, const dates::Date& today);

// One month grid in slot 1..3 of the calendar window.
void DrawMonth(int year, int month, int slot, const dates::Date& today);

}  // namespace calendar
