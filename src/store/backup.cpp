#include "store/backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

#include "platform/files.h"
#include "platform/runtime_error.h"

namespace store {

BackupStatus TheBackupStatus;

namespace {

constexpr std::string_view kTempName = "BackUp$$";

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

struct Found {
  std::string name;  // file name in the backup directory
  struct timespec mtime {};
};

// The name of the data file without its extension: "Pelk.DAT" gives "Pelk".
std::string BaseName(const std::string& dataFileName) {
  std::string file = dataFileName.substr(platform::DirectoryOf(dataFileName).size());
  size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot == 0) return file;
  return file.substr(0, dot);
}

std::string Numbered(std::string_view name, int n) {
  char num[8];
  std::snprintf(num, sizeof num, "%03d", n);
  return std::string(name) + "." + num;
}

// "name.ext" with a non-empty extension that holds no further point.
bool HasNameAndExtension(const std::string& file, std::string_view name) {
  if (file.size() <= name.size() + 1) return false;
  if (file.compare(0, name.size(), name) != 0 || file[name.size()] != '.') return false;
  return file.find('.', name.size() + 1) == std::string::npos;
}

std::vector<FileId> IdsOf(const std::vector<std::string>& paths) {
  std::vector<FileId> ids;
  for (const std::string& p : paths) {
    struct stat st {};
    if (!p.empty() && ::stat(p.c_str(), &st) == 0) ids.push_back({st.st_dev, st.st_ino});
  }
  return ids;
}

bool IsLive(const struct stat& st, const std::vector<FileId>& live) {
  return std::find(live.begin(), live.end(), FileId{st.st_dev, st.st_ino}) != live.end();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool Newer(const Found& a, const Found& b) {
  if (a.mtime.tv_sec != b.mtime.tv_sec) return a.mtime.tv_sec > b.mtime.tv_sec;
  if (a.mtime.tv_nsec != b.mtime.tv_nsec) return a.mtime.tv_nsec > b.mtime.tv_nsec;
  return a.name < b.name;
}

// Regular files of dir whose names are name + "." + extension, live files left out.
std::vector<Found> Collect(const std::string& dir, std::string_view name, const std::vector<FileId>& live) {
  std::vector<Found> out;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return out;
  while (struct dirent* e = ::readdir(d.get())) {
    std::string file = e->d_name;
    if (!HasNameAndExtension(file, name)) continue;
    struct stat st {};
    if (::lstat((dir + file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (IsLive(st, live)) continue;
    out.push_back({file, st.st_mtim});
  }
  return out;
}

// Whether a backup may take the name: nothing there, or a regular file that
// is no live one. A directory cannot be replaced, and a copy written to a
// symbolic link would land in whatever file the link points to.
bool Usable(const std::string& path, const std::vector<FileId>& live) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode) && !IsLive(st, live);
}

// Numbers 1, 2, 3 ... for the backups, skipping any number whose name is
// taken by something else (a data file called "Pelk.001" beside its own
// backups, a directory, a link).
std::vector<int> FreeNumbers(const std::string& dir, std::string_view name, const std::vector<FileId>& live,
                             size_t count) {
  std::vector<int> numbers;
  for (int n = 1; n <= 999 && numbers.size() < count; ++n)
    if (Usable(dir + Numbered(name, n), live)) numbers.push_back(n);
  return numbers;
}

// size bytes of `from` (from its start) to `to`: in the kernel with
// copy_file_range, else (other file systems, old kernels) by read and write.
// false with errno set on failure.
bool CopyBytes(int from, int to, uint64_t size) {
  off_t in = 0, out = 0;
  bool kernel = true;
  char buffer[1 << 16];
  while (static_cast<uint64_t>(in) < size) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(size - static_cast<uint64_t>(in), 1 << 30));
    ssize_t n = -1;
    if (kernel) {
      n = ::copy_file_range(from, &in, to, &out, want, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                    errno == EBADF || errno == ETXTBSY)) {
        kernel = false;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;  // the file got shorter: what there is
      continue;
    }
    n = ::pread(from, buffer, std::min(want, sizeof buffer), in);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buffer + done, static_cast<size_t>(n - done), out);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = ENOSPC;
        return false;
      }
      done += w;
      out += w;
    }
    in += n;
  }
  return true;
}

// Outcome of writing the new copy.
enum class CopyResult { Written, NotCreated, Failed };

// The data file under target: a temporary file beside it with the data
// file's read permissions and owner, the bytes, fsync, then the rename. The
// file stays unnamed until it is whole where the file system allows, so that
// a kill during the copy leaves no part of a copy in the backup folder.
CopyResult WriteCopy(int source, const std::string& target, int* error) {
  struct stat st {};
  if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) return CopyResult::NotCreated;
  std::string temp;
  platform::UniqueFd out = platform::OpenUnnamedFile(platform::DirectoryOf(target), 0600);
  const bool unnamed = out.Valid();
  if (!unnamed) {
    temp = target + ".XXXXXX";
    out.Reset(::mkostemp(temp.data(), O_CLOEXEC));
  }
  if (!out.Valid()) return CopyResult::NotCreated;
  // Nobody may read a copy of a private data file: it was made 0600,
  // and it opens up only as far as the data file is open.
  ::fchmod(out.Get(), (st.st_mode & 0555) | S_IRUSR | S_IWUSR);
  if (::fchown(out.Get(), st.st_uid, st.st_gid) != 0) {
    // Not permitted for others' files; the group alone may still be ours to give.
    if (::fchown(out.Get(), static_cast<uid_t>(-1), st.st_gid) != 0) {
      // A copy readable by the data file's group but owned by another group
      // would show it to strangers.
      ::fchmod(out.Get(), (st.st_mode & 0505) | S_IRUSR | S_IWUSR);
    }
  }
  int linkError = 0;
  const bool ok = CopyBytes(source, out.Get(), static_cast<uint64_t>(st.st_size)) && ::fsync(out.Get()) == 0 &&
                  (!unnamed || platform::LinkUnnamedFile(out.Get(), target, &temp, &linkError)) && out.Close() &&
                  ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    *error = platform::DosErrorFromErrno(linkError != 0 ? linkError : errno, true);
    if (!temp.empty()) ::unlink(temp.c_str());
    return CopyResult::Failed;
  }
  platform::SyncDirectoryOf(target);
  return CopyResult::Written;
}

// A rename of the rotation; its directory is synced once for all of them.
void Rename(const std::string& from, const std::string& to) { ::rename(from.c_str(), to.c_str()); }

std::thread backupThread;

// A thread still running when the process ends must not take the process down
// with std::terminate.
struct ThreadGuard {
  ~ThreadGuard() {
    if (backupThread.joinable()) backupThread.detach();
  }
} threadGuard;

}  // namespace

std::string BackupName(const std::string& dataFileName, int n) { return Numbered(BaseName(dataFileName), n); }

BackupOutcome BackupThread(const BackupJob& job, int* number) {
  std::string name = BaseName(job.dataFileName);
  std::string dir = job.backupDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty()) dir = ".";
  struct stat dst {};
  if (::stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
    TheBackupStatus.directoryMissing = true;
    return BackupOutcome::DirectoryMissing;
  }
  if (dir.back() != '/') dir += '/';

  std::vector<FileId> live = IdsOf(job.liveFiles);
  int limit = std::clamp(job.backupNum, 1, kMaxBackups);

  // Temporaries left by an interrupted rotation still hold old backups: give
  // them a backup name again instead of throwing them away.
  if (name != kTempName) {
    for (const Found& t : Collect(dir, kTempName, live)) {
      for (int n = 999; n >= 100; --n) {
        std::string target = dir + Numbered(name, n);
        if (Exists(target)) continue;
        Rename(dir + t.name, target);
        break;
      }
    }
  }

  std::vector<Found> found = Collect(dir, name, live);
  std::sort(found.begin(), found.end(), Newer);
  if (found.size() > static_cast<size_t>(kMaxBackups)) found.resize(kMaxBackups);

  int k = 0;
  std::vector<int> numbers = FreeNumbers(dir, name, live, static_cast<size_t>(limit));
  if (!found.empty()) {
    for (size_t i = 0; i < found.size(); ++i)
      Rename(dir + found[i].name, dir + Numbered(kTempName, static_cast<int>(i) + 1));
    k = std::min(static_cast<int>(found.size()), limit);
    for (int i = 1; i <= k && static_cast<size_t>(i) <= numbers.size(); ++i)
      Rename(dir + Numbered(kTempName, i), dir + Numbered(name, numbers[i - 1]));
    for (size_t i = static_cast<size_t>(k) + 1; i <= found.size(); ++i)
      platform::DeleteFile(dir + Numbered(kTempName, static_cast<int>(i)));
    if (k == limit) --k;
  }

  // The renames reach the disk with the directory's one fsync: after the new
  // copy, or here when there is none.
  if (static_cast<size_t>(k) >= numbers.size()) {
    platform::SyncDirectoryOf(dir);
    return BackupOutcome::NotCreated;
  }
  std::string target = dir + Numbered(name, numbers[static_cast<size_t>(k)]);
  platform::UniqueFd opened;
  int source = job.source.Get();
  if (!job.source.Valid()) {
    opened.Reset(::open(job.dataFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    source = opened.Get();
  }
  if (source < 0) {
    platform::SyncDirectoryOf(dir);
    return BackupOutcome::NotCreated;
  }
  int error = 0;
  switch (WriteCopy(source, target, &error)) {
    case CopyResult::NotCreated:
      platform::SyncDirectoryOf(dir);
      return BackupOutcome::NotCreated;
    case CopyResult::Failed:
      TheBackupStatus.writeError = error == 39 ? platform::kErrorDiskFull : (error ? error : 29);
      return BackupOutcome::WriteFailed;
    case CopyResult::Written:
      break;
  }
  if (number) *number = numbers[static_cast<size_t>(k)];
  return BackupOutcome::Written;
}

bool OpenBackupSource(BackupJob& job) {
  // Non-blocking: a FIFO under the data file's name must not hang the start.
  job.source.Reset(::open(job.dataFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return job.source.Valid();
}

void StartBackupThread(BackupJob job, std::atomic<bool>* done, std::function<void()> finished) {
  JoinBackupThread();
  if (done) done->store(false);
  backupThread = std::thread([job = std::move(job), done, finished = std::move(finished)]() {
    BackupThread(job);
    if (done) done->store(true);
    if (finished) finished();
  });
}

void JoinBackupThread() {
  if (backupThread.joinable()) backupThread.join();
}

}  // namespace store
