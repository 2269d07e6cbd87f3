// The run-time switches of the main screen: beeps (Alt-Q, Ctrl-B) and the
// action log (Ctrl-L), each confirmed by a short notice.
#pragma once

namespace screen {

void ToggleSound();
// Switching the log off still logs that it was switched off.
void ToggleLog();

}  // namespace screen
