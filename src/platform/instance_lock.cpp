#include "platform/instance_lock.h"

namespace platform {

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
LockResult FileLock::Acquire(const std::string&) { return LockResult::Unavailable; }
void FileLock::Release() { fd_ = -1; }

bool AcquireInstanceLock(const std::string&) { return false; }
void ReleaseInstanceLock() {}
bool HoldsInstanceLock() { return false; }

}  // namespace platform
