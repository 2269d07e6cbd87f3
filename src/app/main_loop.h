// The main loop: idle duties and the dispatch of every key of the main
// screen to the feature that owns it.
#pragma once

#include <cstdint>

namespace app {

// Entry (own-address reminder, Num Lock), then the cycle until F10 or Alt-X.
void RunMainLoop();

// One key as the cycle reads it: an ordinary key, or 0 followed by the scan
// code read through tui::ReadKey. Returns true for the keys that end the loop.
bool HandleKey(uint8_t key);

// One extended key (scan code) or ordinary key (already upper-cased).
// HandleExtendedKey returns true for the keys that end the loop.
bool HandleExtendedKey(uint8_t scan);
void HandleOrdinaryKey(uint8_t key);

}  // namespace app
