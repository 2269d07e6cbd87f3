/*
 * Turns an errno value into a thrown RuntimeError and adds the system's text for it to any
 * non-empty detail.
 */
#include "platform/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace platform {

void ThrowIoError(int err, bool writing, std::string detail) {
  if (!detail.empty()) detail += std::string(": ") + std::strerror(err);
  if (writing && err == ENOSPC) throw RuntimeError(kErrorDiskFull, std::move(detail));
  throw RuntimeError(DosErrorFromErrno(err, writing), std::move(detail));
}

}  // namespace platform
