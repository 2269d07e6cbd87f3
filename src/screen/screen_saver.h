// The screen saver of the idle main screen: the program's name wandering
// over a black screen until a key is pressed.
#pragma once

namespace store {
struct AddressList;
}

namespace screen {

inline constexpr int kSaverStepMs = 500;

// Stops the clock, takes the whole screen, and builds the main screen again
// when a key is waiting. The key itself stays unread.
void ScreenSaver(store::AddressList& list);

}  // namespace screen
