#include "store/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"

namespace store {

namespace {

std::mutex dirMutex;  // the side-file directory is set once, but read from tests' threads too
std::string sideDir;

std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  std::string dir = platform::DirectoryOf(path);
  return dir.empty() ? "./" : dir;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

[[noreturn]] void Fail(const std::string& path) {
  int err = errno;
  platform::ThrowIoError(err, true, "append " + path);
}

}  // namespace

void SetSideFileDir(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::lock_guard<std::mutex> g(dirMutex);
  sideDir = std::move(dir);
}

std::string SideFileDir() {
  {
    std::lock_guard<std::mutex> g(dirMutex);
    if (!sideDir.empty()) return sideDir;
  }
  return ExecutableDir();
}

std::string JournalPath() {
  const std::string dir = SideFileDir();
  const std::string defaultData = dir + "Pelk.DAT";
  const std::string& data = DataFileName;
  bool isDefault = data.empty() || data == defaultData;
  if (!isDefault) {
    struct stat a {}, b {};
    isDefault = ::stat(data.c_str(), &a) == 0 && ::stat(defaultData.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino;
  }
  return isDefault ? dir + std::string(kJournalName) : data + std::string(kJournalName.substr(4));
}

void AppendRecordToFile(const std::string& path, const AddressRecord& record) {
  bool existed = platform::FileExists(path);
  if (existed) platform::SetArchive(path);
  Fd f;
  f.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (f.fd < 0) Fail(path);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) Fail(path);
  off_t whole = st.st_size - st.st_size % static_cast<off_t>(kRecordSize);
  if (whole != st.st_size && ::ftruncate(f.fd, whole) != 0) Fail(path);
  if (::lseek(f.fd, whole, SEEK_SET) < 0) Fail(path);
  const char* p = reinterpret_cast<const char*>(&record);
  size_t left = kRecordSize;
  while (left > 0) {
    ssize_t w = ::write(f.fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      // Leave no torn record behind when the disk is full.
      if (::ftruncate(f.fd, whole) != 0) {
      }
      errno = err;
      Fail(path);
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (::fsync(f.fd) != 0) Fail(path);
  if (!existed) {
    // The new directory entry must survive a crash as well.
    std::string dir = platform::DirectoryOf(path);
    int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
      ::fsync(d);
      ::close(d);
    }
  }
}

void AppendJournal(const AddressRecord& record) {
  if (ReadOnlyMode) return;
  AppendRecordToFile(JournalPath(), record);
}

void DeleteJournal() {
  if (ReadOnlyMode) return;
  std::string path = JournalPath();
  if (!platform::FileExists(path)) return;
  platform::SetArchive(path);
  platform::DeleteFile(path);
}

bool JournalExists() { return platform::IsRegularFile(JournalPath()); }

std::vector<AddressRecord> JournalRecords(std::string_view bytes) {
  std::vector<AddressRecord> out;
  size_t count = bytes.size() / kRecordSize;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    AddressRecord r;
    std::memcpy(&r, bytes.data() + i * kRecordSize, kRecordSize);
    NormaliseRecord(r);
    if (IsHeader(r)) continue;
    out.push_back(r);
  }
  return out;
}

}  // namespace store
