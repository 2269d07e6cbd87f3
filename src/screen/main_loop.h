// The main loop: idle duties, key dispatch, moves within the group
// selection, quick search, adding and deleting addresses, jump marks.
#pragma once

namespace screen {

// Runs until F10 or Alt-X.
void RunMainLoop();

int NextInSelection();
int PreviousInSelection();
int FirstInSelection();
int LastInSelection();

// The question before the current address is deleted; Del also answers yes.
bool AskDeleteAddress();

// Reminder shown at start when no address is marked as the own one.
void RemindOwnAddress();

}  // namespace screen
