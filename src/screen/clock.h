// The title-row clock: a background thread that writes the date (column 2)
// and the time (ending at column ScreenCols - 1) on row 1 whenever the
// second changes. Full-screen displays stop it and restart it afterwards.
#pragma once

namespace screen {

// Starts the thread unless it runs already.
void StartClock();
// Tells the thread to stop and waits until it has ended (at most one tick),
// so that nothing writes row 1 behind a full-screen display.
void StopClock();
bool ClockRunning();

}  // namespace screen
