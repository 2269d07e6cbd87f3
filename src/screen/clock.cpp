/*
 * StartClock and StopClock do nothing here; ClockRunning always answers false.
 */
#include "screen/clock.h"

namespace screen {

void StartClock() {}
void StopClock() {}
bool ClockRunning() { return false; }

}  // namespace screen
