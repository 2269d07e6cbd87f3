// The title-row clock: a background thread that writes the date (column 2)
// and the time (ending at column ScreenCols - 1) on row 1 whenever the
// second changes. Full-screen displays stop it and restart it afterwards.
// The thread uses the colour, width and language of its start (or of the
// last RedrawClock); it calls nothing of tui.
#pragma once

#include <string>

namespace platform {
struct LocalTime;
}

namespace core {

// Starts the thread unless it runs already.
void StartClock();
// Tells the thread to stop and waits until it has ended (at most one tick),
// so that nothing writes row 1 behind a full-screen display.
void StopClock();
bool ClockRunning();
// Only sets the stop flag (for paths that must not wait, like a fatal signal).
void RequestClockStop();
// Row 1 was drawn over: writes the running clock again at once, with the
// colour, width and language of now.
void RedrawClock();

// The texts the clock writes (code page 850), in the current language or
// the one given.
std::string ClockTimeText(const platform::LocalTime& t);
std::string ClockDateText(const platform::LocalTime& t);
std::string ClockDateText(const platform::LocalTime& t, bool english);

}  // namespace core
