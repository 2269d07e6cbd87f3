#include "screen/main_loop.h"

namespace screen {

void RunMainLoop() {}
int NextInSelection() { return 0; }
int PreviousInSelection() { return 0; }
int FirstInSelection() { return 0; }
int LastInSelection() { return 0; }
bool AskDeleteAddress() { return false; }
void RemindOwnAddress() {}

}  // namespace screen
