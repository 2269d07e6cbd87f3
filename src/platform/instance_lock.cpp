#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {
FileLock instanceLock;
}

std::string LockFileName(const std::string& dataFileName) { return dataFileName + ".lock"; }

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
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.Valid()) fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));  // someone else's lock file
  if (!fd.Valid()) return LockResult::Unavailable;
  int rc;
  do {
    rc = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = std::move(fd);
    return LockResult::Acquired;
  }
  int err = errno;
  return err == EWOULDBLOCK ? LockResult::Taken : LockResult::Unavailable;
}

void FileLock::Release() {
  if (!fd_.Valid()) return;
  // The lock file stays: deleting it would let a later copy lock a new file
  // while a racing one still holds the old, unlinked one.
  ::flock(fd_.Get(), LOCK_UN);
  fd_.Reset();
}

bool AcquireInstanceLock(const std::string& dataFileName) {
  return instanceLock.Acquire(dataFileName) == LockResult::Taken;
}

void ReleaseInstanceLock() { instanceLock.Release(); }

bool HoldsInstanceLock() { return instanceLock.Held(); }

}  // namespace platform
