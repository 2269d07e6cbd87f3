// The main loop: idle duties, key dispatch, moves within the group
// selection, quick search, adding and deleting addresses, jump marks.
#pragma once

#include <cstdint>
#include <string>

namespace screen {

// The loop's own state.
struct MainLoopState {
  std::string SearchText;  // quick search, at most 40 characters
};
MainLoopState& MainLoop();

// Entry (own-address reminder, Num Lock), then the cycle until F10 or Alt-X.
void RunMainLoop();

// One extended key (scan code) or ordinary key (already upper-cased), as the
// cycle handles it. Returns true for the keys that end the loop.
bool HandleExtendedKey(uint8_t scan);
void HandleOrdinaryKey(uint8_t key);

int NextInSelection();
int PreviousInSelection();
int FirstInSelection();
int LastInSelection();

// PgDn / PgUp: next or previous initial that has an address.
void NextInitial();
void PreviousInitial();

// The question before the current address is deleted; Del also answers yes.
bool AskDeleteAddress();
// Ins and Del/F8 with their refusals.
void InsertAddress();
void DeleteAddress();

// Reminder shown at start when no address is marked as the own one.
void RemindOwnAddress();

}  // namespace screen
