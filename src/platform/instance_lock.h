// The instance lock: a lock file beside the data file (its name + ".lock")
// held with flock for the whole run. The kernel drops it however the process
// ends, so a crash never leaves a stale lock.
#pragma once

#include <string>

#include "platform/unique_fd.h"

namespace platform {

enum class LockResult {
  Acquired,     // this process holds the lock now
  Taken,        // another open of the lock file holds it
  Unavailable,  // the lock file cannot be opened or created: counts as free
};

// The data file's name + ".lock" beside it; in a folder where no new name can
// be made (and none is there yet), in the state folder (platform/side_files.h).
std::string LockFileName(const std::string& dataFileName);

// One held lock; releasing closes it. Move-only.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  LockResult Acquire(const std::string& dataFileName);
  void Release();
  bool Held() const { return fd_.Valid(); }

 private:
  UniqueFd fd_;
};

// The lock of this process. True when another process holds it already.
// It also names the run's data file for the side files (SetRunDataFile).
bool AcquireInstanceLock(const std::string& dataFileName);
// Whether another process holds the lock of dataFileName now.
bool InstanceLockTaken(const std::string& dataFileName);
void ReleaseInstanceLock();
bool HoldsInstanceLock();

}  // namespace platform
