#include "store/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/program_dir.h"
#include "platform/runtime_error.h"
#include "platform/unique_fd.h"
#include "store/address_list.h"

namespace store {

namespace {

[[noreturn]] void Fail(const std::string& path) {
  int err = errno;
  platform::ThrowIoError(err, true, "append " + path);
}

}  // namespace

std::string JournalPath(const AddressList& list) {
  const std::string& dir = platform::ProgramDir();
  const std::string defaultData = dir + "Pelk.DAT";
  const std::string& data = list.DataFileName;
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
  platform::UniqueFd f(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!f.Valid()) Fail(path);
  struct stat st {};
  if (::fstat(f.Get(), &st) != 0) Fail(path);
  off_t whole = st.st_size - st.st_size % static_cast<off_t>(kRecordSize);
  if (whole != st.st_size && ::ftruncate(f.Get(), whole) != 0) Fail(path);
  if (::lseek(f.Get(), whole, SEEK_SET) < 0) Fail(path);
  const char* p = reinterpret_cast<const char*>(&record);
  size_t left = kRecordSize;
  while (left > 0) {
    ssize_t w = ::write(f.Get(), p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      // Leave no torn record behind when the disk is full.
      if (::ftruncate(f.Get(), whole) != 0) {
      }
      errno = err;
      Fail(path);
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (::fsync(f.Get()) != 0) Fail(path);
  // The new directory entry must survive a crash as well.
  if (!existed) platform::SyncDirectoryOf(path);
}

void AppendJournal(const AddressList& list, const AddressRecord& record) {
  if (list.ReadOnlyMode) return;
  AppendRecordToFile(JournalPath(list), record);
}

void DeleteJournal(const AddressList& list) {
  if (list.ReadOnlyMode) return;
  std::string path = JournalPath(list);
  if (!platform::FileExists(path)) return;
  platform::SetArchive(path);
  platform::DeleteFile(path);
}

bool JournalExists(const AddressList& list) { return platform::IsRegularFile(JournalPath(list)); }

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
