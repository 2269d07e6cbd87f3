#include "store/data_file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/unique_fd.h"

namespace store {

namespace {

void SetError(int* error, int value) {
  if (error) *error = value;
}

}  // namespace

DataFileBytes DataFileBytes::Copy(std::string_view bytes) {
  DataFileBytes b;
  b.data = platform::AllocatePageBlock(bytes.size());
  if (!bytes.empty()) std::memcpy(b.data.get(), bytes.data(), bytes.size());
  b.size = bytes.size();
  return b;
}

bool ReadDataFileBytes(const std::string& path, size_t maxBytes, DataFileBytes& out, int* error) {
  out = DataFileBytes();
  platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) {
    SetError(error, platform::DosErrorFromErrno(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) {
    SetError(error, platform::DosErrorFromErrno(errno, false));
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetError(error, 5);
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
    // A pipe or a file whose size the system does not know: in pieces.
    std::string bytes;
    if (!platform::ReadFileStart(path, maxBytes, bytes, error)) return false;
    out = DataFileBytes::Copy(bytes);
    return true;
  }
  // The file's size, not a byte more: the caller judges the size it saw
  // before, so that no second read is needed to see the end.
  const size_t want = std::min(static_cast<size_t>(st.st_size), maxBytes);
  out.data = platform::AllocatePageBlock(want);
  size_t filled = 0;
  while (filled < want) {
    const ssize_t n = ::read(fd.Get(), out.data.get() + filled, want - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      out = DataFileBytes();
      SetError(error, platform::DosErrorFromErrno(e, false));
      return false;
    }
    if (n == 0) break;  // shorter than it was a moment ago
    filled += static_cast<size_t>(n);
  }
  out.size = filled;
  return true;
}

}  // namespace store
