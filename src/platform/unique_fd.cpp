#include "platform/unique_fd.h"

#include <unistd.h>

namespace platform {

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

bool UniqueFd::Close() {
  // The descriptor is gone after close, even when it reports an error.
  const int fd = Release();
  return fd < 0 || ::close(fd) == 0;
}

}  // namespace platform
