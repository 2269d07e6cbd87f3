// The calendar's clock: a thread that keeps the stardate up to date at
// column 59 of row 1 while the calendar is open.
#pragma once

namespace calendar {

inline constexpr int kStardateColumn = 59;
inline constexpr int kStardateWidth = 12;

// Clears the calendar-open flag and starts CalendarClock; returns once the
// first text is on the screen. Nothing happens when it runs already.
void StartCalendarClock();
// Sets the calendar-open flag and waits for the thread, which blanks its
// text in the screen colour and ends within one tick (100 ms).
void StopCalendarClock();
bool CalendarClockRunning();

}  // namespace calendar
