#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/files.h"
#include "platform/side_files.h"

namespace platform {

namespace {
FileLock instanceLock;
}

std::string LockFileName(const std::string& dataFileName) {
  std::string beside = dataFileName + ".lock";
  struct stat st;
  if (DirectoryWritable(DirectoryOf(beside)) || ::lstat(beside.c_str(), &st) == 0) return beside;
  // A folder without room for new names: the lock goes where the journal goes.
  const std::string state = StateDir();
  if (state.empty()) return beside;
  std::string full = dataFileName;
  if (char* real = ::realpath(dataFileName.c_str(), nullptr)) {
    full = real;
    std::free(real);
  }
  return state + FileNameOfPath(full) + ".lock";
}

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept = default;

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::move(other.fd_);
  }
  return *this;
}

LockResult FileLock::Acquire(const std::string& dataFileName) {
  Release();
  std::string path = LockFileName(dataFileName);
  // Close-on-exec: an editor or shell started from Pelk must not keep the
  // lock alive after Pelk has ended.
  // A side file: no link is followed, nothing but a regular file is taken.
  SideFile side;
  int err = 0;
  UniqueFd fd;
  if (OpenSideFile(path, side, &err)) {
    fd = std::move(side.fd);
  } else if (err == EACCES || err == EPERM) {
    fd.Reset(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));  // someone else's lock file
    struct stat st;
    if (fd.Valid() && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.Reset();
  }
  if (!fd.Valid()) return LockResult::Unavailable;
  int rc;
  do {
    rc = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = std::move(fd);
    return LockResult::Acquired;
  }
  return errno == EWOULDBLOCK ? LockResult::Taken : LockResult::Unavailable;
}

void FileLock::Release() {
  if (!fd_.Valid()) return;
  // The lock file stays: deleting it would let a later copy lock a new file
  // while a racing one still holds the old, unlinked one.
  ::flock(fd_.Get(), LOCK_UN);
  fd_.Reset();
}

bool AcquireInstanceLock(const std::string& dataFileName) {
  // From here on the side files of the run take this file's permissions.
  SetRunDataFile(dataFileName);
  return instanceLock.Acquire(dataFileName) == LockResult::Taken;
}

bool InstanceLockTaken(const std::string& dataFileName) {
  UniqueFd fd(::open(LockFileName(dataFileName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int rc;
  do {
    rc = ::flock(fd.Get(), LOCK_SH | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc != 0 && errno == EWOULDBLOCK;
}

void ReleaseInstanceLock() { instanceLock.Release(); }

bool HoldsInstanceLock() { return instanceLock.Held(); }

}  // namespace platform
