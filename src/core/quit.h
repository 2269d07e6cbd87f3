// The orderly quit: waits for background exports and backups, writes the
// data file if it changed, logs the end and deletes the journal.
#pragma once

namespace store {
struct AddressList;
}

namespace core {

void QuitProgram(store::AddressList& list);

// Shows a waiting window while an export or backup runs; returns when both
// are done. Keys pressed meanwhile are discarded.
void WaitForBackgroundWork();

}  // namespace core
