#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
FileLock instanceLock;
}

std::string LockFileName(const std::string& dataFileName) { return dataFileName + ".lock"; }

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

LockResult FileLock::Acquire(const std::string& dataFileName) {
  Release();
  std::string path = LockFileName(dataFileName);
  // Close-on-exec: an editor or shell started from Pelk must not keep the
  // lock alive after Pelk has ended.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // someone else's lock file
  if (fd < 0) return LockResult::Unavailable;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return LockResult::Acquired;
  }
  int err = errno;
  ::close(fd);
  return err == EWOULDBLOCK ? LockResult::Taken : LockResult::Unavailable;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // The lock file stays: deleting it would let a later copy lock a new file
  // while a racing one still holds the old, unlinked one.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool AcquireInstanceLock(const std::string& dataFileName) {
  return instanceLock.Acquire(dataFileName) == LockResult::Taken;
}

void ReleaseInstanceLock() { instanceLock.Release(); }

bool HoldsInstanceLock() { return instanceLock.Held(); }

}  // namespace platform
