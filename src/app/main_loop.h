// The main loop: idle duties and the dispatch of every key of the main
// screen to the feature that owns it.
#pragma once

#include <cstdint>

namespace store {
struct AddressList;
}

namespace app {

// Entry (own-address reminder, Num Lock), then the cycle over the list until
// F10 or Alt-X.
void RunMainLoop(store::AddressList& list);

// One key as the cycle reads it: an ordinary key, or 0 followed by the scan
// code read through tui::ReadKey. Returns true for the keys that end the loop.
bool HandleKey(store::AddressList& list, uint8_t key);

// One extended key (scan code) or ordinary key (already upper-cased).
// HandleExtendedKey returns true for the keys that end the loop.
bool HandleExtendedKey(store::AddressList& list, uint8_t scan);
void HandleOrdinaryKey(store::AddressList& list, uint8_t key);

}  // namespace app
