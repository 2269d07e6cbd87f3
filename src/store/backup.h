// Rotating backups of the data file, written by a background thread at every
// start. The thread copies the data file as it was read (through a descriptor
// opened then, which a later save's rename does not touch) and talks to the
// main thread only through atomics.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/unique_fd.h"
#include "store/address_record.h"

namespace store {

inline constexpr int kMaxBackups = 20;

struct BackupJob {
  std::string dataFileName;            // the live data file (its name gives the backups' names)
  std::string backupDir;               // with or without a trailing '/'
  int backupNum = 0;                   // BACKUPNUM, 1..20
  std::vector<std::string> liveFiles;  // never renamed or deleted by the rotation
  // The data file, opened when the job was made; without it the thread opens
  // dataFileName itself.
  platform::UniqueFd source;
};

// Opens the job's data file for the copy (false when it cannot be read).
bool OpenBackupSource(BackupJob& job);

enum class BackupOutcome {
  Written,           // rotated and the new copy written
  DirectoryMissing,  // nothing done; the main thread tells the user
  NotCreated,        // the new copy could not be created; no backup
  WriteFailed,       // a write failed; the main thread ends the program
};

struct BackupStatus {
  std::atomic<bool> directoryMissing{false};
  std::atomic<int> writeError{0};  // runtime error code, 0 = none
};
// Filled in by the thread, read and cleared by the main thread.
extern BackupStatus TheBackupStatus;

// The rotation and the new copy, synchronously (the thread's body). The copy
// takes the data file's read permissions (owner read and write always) and,
// where the process may, its owner. Fills TheBackupStatus; the number of the
// new copy goes to *number when written.
BackupOutcome BackupThread(const BackupJob& job, int* number = nullptr);

// Starts BackupThread on its own thread; done is set when it has ended, and
// then finished runs on that thread (the caller's wake-up of the main thread).
void StartBackupThread(BackupJob job, std::atomic<bool>* done, std::function<void()> finished = {});
// Waits for a started thread to end (nothing when none runs).
void JoinBackupThread();

// The file name of backup number n for the data file, e.g. "Pelk.001".
std::string BackupName(const std::string& dataFileName, int n);

}  // namespace store
