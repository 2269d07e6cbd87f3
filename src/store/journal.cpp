/*
 * Finds and writes the crash journals of a data file, and appends records to other side files of
 * the same record format. SharedJournalPath picks the journal beside the data file or in the
 * program directory, and falls back to the state folder when that folder cannot take a new name.
 * JournalPath adds this process's id once UsePrivateJournal is on, and LeftJournals finds journals
 * left by copies whose process has ended. Every append goes through AppendRecordsToFile, which
 * keeps the file a sequence of whole records. DeleteJournal removes the journal, or rewrites it
 * with the records that KeepInJournal set aside.
 */
#include "store/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/program_dir.h"
#include "platform/runtime_error.h"
#include "platform/side_files.h"
#include "platform/unique_fd.h"
#include "store/address_list.h"

namespace store {

namespace {

// Set by UsePrivateJournal. JournalPath and LeftJournals read it without taking any lock.
std::atomic<bool> g_private{false};
// g_kept holds the records handed to KeepInJournal, and g_keptMutex guards every access to it.
std::mutex g_keptMutex;
std::vector<AddressRecord> g_kept;

[[noreturn]] void Fail(const std::string& path, int err) { platform::ThrowIoError(err, true, "append " + path); }

// Signal 0 only checks whether the process exists, and ESRCH means it does not. A permission error
// counts as alive, and a pid of 0 or below is never reported gone, so such journals are not
// offered.
bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

std::string SharedJournalPath(const AddressList& list) {
  const std::string& dir = platform::ProgramDir();
  const std::string defaultData = dir + "Pelk.DAT";
  const std::string& data = list.DataFileName;
  bool isDefault = data.empty() || data == defaultData;
  // Another spelling of the same file, such as a link or a relative path, is caught by comparing
  // device and inode. If either stat fails, the file is not taken as the default.
  if (!isDefault) {
    struct stat a {}, b {};
    isDefault = ::stat(data.c_str(), &a) == 0 && ::stat(defaultData.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino;
  }
  // kJournalName.substr(4) is ".$$$", so a data file /x/ADR.DAT gets the journal /x/ADR.DAT.$$$.
  std::string path = isDefault ? dir + std::string(kJournalName) : data + std::string(kJournalName.substr(4));
  if (platform::DirectoryWritable(platform::DirectoryOf(path))) return path;
  // The data file may be writable where its folder is not: the journal goes
  // where the user can always write.
  const std::string inState = platform::StateFileOf(isDefault ? defaultData : data, kJournalName.substr(4));
  // If the state folder gives no name either, the first path is returned unchanged.
  return inState.empty() ? path : inState;
}

void UsePrivateJournal(bool on) { g_private = on; }
bool UsesPrivateJournal() { return g_private.load(); }

std::string JournalPath(const AddressList& list) {
  std::string path = SharedJournalPath(list);
  // For example, the shared path /x/Pelk.$$$ and process 4711 give /x/Pelk.$$$.4711.
  if (g_private) path += "." + std::to_string(static_cast<long>(::getpid()));
  return path;
}

std::vector<std::string> LeftJournals(const AddressList& list) {
  std::vector<std::string> out;
  const std::string shared = SharedJournalPath(list);
  struct stat st;
  // A private writer does not claim the shared journal, because that one belongs to the lock
  // holder. lstat with S_ISREG passes over links and other non-files at that name.
  if (!g_private && ::lstat(shared.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(shared);
  const std::string dir = platform::DirectoryOf(shared);
  const std::string base = shared.substr(dir.size());
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    // Only names of the form base + "." + digits qualify. The size test drops base itself, and at
    // most nine digits keep strtol within the range of a 32-bit long.
    if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base || name[base.size()] != '.') continue;
    std::string_view digits = name.substr(base.size() + 1);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const long pid = std::strtol(std::string(digits).c_str(), nullptr, 10);
    // This process's own private journal is left alone, and so are the journals of processes still
    // running.
    if (pid == static_cast<long>(::getpid()) || !ProcessGone(pid)) continue;
    std::string path = dir + std::string(name);
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(path);
  }
  ::closedir(d);
  return out;
}

void AppendRecordsToFile(const std::string& path, const std::vector<AddressRecord>& records, bool keepMode) {
  platform::SideFile side;
  int err = 0;
  if (!platform::OpenSideFile(path, side, &err)) {
    // A link or a FIFO planted at the name: the name goes (what it points to
    // stays untouched) and a file of our own takes its place.
    struct stat st;
    // Only ELOOP and EINVAL lead to the unlink and the second open. A directory at the name is
    // never unlinked, and any other case throws with the last error.
    if ((err != ELOOP && err != EINVAL) || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode) ||
        ::unlink(path.c_str()) != 0 || !platform::OpenSideFile(path, side, &err))
      Fail(path, err);
  }
  const int fd = side.fd.Get();
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail(path, errno);
  // With 464-byte records, a 1000-byte file holds two whole records plus 72 torn bytes. It is cut
  // to 928 bytes, and the new records are written from there.
  off_t whole = st.st_size - st.st_size % static_cast<off_t>(kRecordSize);
  if (whole != st.st_size && ::ftruncate(fd, whole) != 0) Fail(path, errno);
  if (::lseek(fd, whole, SEEK_SET) < 0) Fail(path, errno);
  const char* p = reinterpret_cast<const char*>(records.data());
  // The vector's storage is written as raw bytes, so each record must occupy exactly kRecordSize
  // bytes.
  size_t left = records.size() * kRecordSize;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped and retries
  // after EINTR.
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      // Leave no torn record behind when the disk is full.
      if (::ftruncate(fd, whole) != 0) {
      }
      Fail(path, err);
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // The caller treats the records as safe once this returns, so the data must reach the disk
  // first.
  if (::fsync(fd) != 0) Fail(path, errno);
  // The user may keep the file write-protected between appends.
  if (keepMode && !side.created && !(side.oldMode & S_IWUSR)) ::fchmod(fd, static_cast<mode_t>(side.oldMode));
  // The new directory entry must survive a crash as well.
  if (side.created) platform::SyncDirectoryOf(path);
}

void AppendRecordToFile(const std::string& path, const AddressRecord& record, bool keepMode) {
  AppendRecordsToFile(path, std::vector<AddressRecord>{record}, keepMode);
}

void AppendJournal(const AddressList& list, const AddressRecord& record) {
  if (list.ReadOnlyMode) return;
  AppendRecordToFile(JournalPath(list), record);
}

void KeepInJournal(std::vector<AddressRecord> records) {
  std::lock_guard lock(g_keptMutex);
  g_kept = std::move(records);
}

size_t KeptInJournal() {
  std::lock_guard lock(g_keptMutex);
  return g_kept.size();
}

void DeleteJournal(const AddressList& list) {
  if (list.ReadOnlyMode) return;
  const std::string path = JournalPath(list);
  std::vector<AddressRecord> kept;
  {
    std::lock_guard lock(g_keptMutex);
    // The records are copied so that the lock is not held during the file operations below.
    kept = g_kept;
  }
  struct stat st;
  // lstat is used so that a link at the name is looked at, not followed.
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (kept.empty()) {
    // The name goes, whatever it is; nothing it may point to is touched.
    if (exists) ::unlink(path.c_str());
    return;
  }
  // Only what the list could not take stays, replaced as a whole.
  if (exists && !S_ISREG(st.st_mode)) ::unlink(path.c_str());
  // The kept records become the whole new content of the file, with no header record.
  std::string bytes(reinterpret_cast<const char*>(kept.data()), kept.size() * kRecordSize);
  int error = 0;
  if (!platform::ReplaceFileAtomically(path, bytes, &error)) platform::ThrowIoError(EIO, true, "rewrite " + path);
}

bool JournalExists(const AddressList& list) {
  struct stat st;
  const std::string path = JournalPath(list);
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<AddressRecord> JournalRecords(std::string_view bytes) {
  std::vector<AddressRecord> out;
  // Integer division drops a torn tail. For example, 1000 bytes give two records.
  size_t count = bytes.size() / kRecordSize;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    AddressRecord r;
    std::memcpy(&r, bytes.data() + i * kRecordSize, kRecordSize);
    // Every record returned has its lengths cut to capacity and its unused bytes zeroed.
    NormaliseRecord(r);
    if (IsHeader(r)) continue;
    out.push_back(r);
  }
  return out;
}

}  // namespace store
