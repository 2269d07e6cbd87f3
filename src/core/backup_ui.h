// The backup thread as the program sees it: started at start-up, its notices
// shown by the main thread (only one thread reads keys), and the wait at the
// quit.
#pragma once

namespace store {
struct AddressList;
}

namespace core {

// Start-up step after reading the data file: starts the backup thread on a
// copy of the list when BACKUPNUM is above 0, otherwise sets BackupDone.
void StartBackup(const store::AddressList& list);

// Called by the main loop before every wait for a key (the thread wakes
// that wait when it ends): shows "[Hoppla!]" once when the thread found no
// backup directory, and ends the program with the runtime error report when
// the thread's write failed.
void PollBackupNotices();

// The orderly quit: "[Daten BackUp]" while the thread still runs; returns
// when BackupDone is set. Keys pressed meanwhile are discarded.
void WaitForBackup();

}  // namespace core
