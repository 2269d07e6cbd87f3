// Flags shared between the main thread and the background threads. Plain
// atomics: the threads poll them, nothing is locked.
#pragma once

#include <atomic>

namespace core {

// True from the first moment of start-up until the orderly quit has finished.
extern std::atomic<bool> AbnormalEnd;
// True while no export thread runs.
extern std::atomic<bool> ExportDone;
// False until the backup thread has ended (or no backup is made).
extern std::atomic<bool> BackupDone;

}  // namespace core
