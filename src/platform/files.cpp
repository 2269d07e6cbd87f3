#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>
#include <dirent.h>
#include <signal.h>

#include "platform/redo_file.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

void SetError(int* error, int dos) {
  if (error) *error = dos;
}

// The directory to ask about a path that may not exist yet.
std::string ExistingPathFor(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return path;
  std::string dir = DirectoryOf(path);
  return dir.empty() ? std::string(".") : dir;
}

// A process killed while it replaced path leaves "<path>.<pid>.<n>.tmp"
// behind; remove those whose process is gone, so that crashes do not fill
// the directory. Temporary files of running processes are left alone.
void RemoveStaleTemps(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() <= base.size() + 5 || name.substr(0, base.size()) != base || name[base.size()] != '.' ||
        name.substr(name.size() - 4) != ".tmp")
      continue;
    std::string_view rest = name.substr(base.size() + 1, name.size() - base.size() - 5);  // "<pid>.<n>"
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) continue;
    long owner = std::strtol(std::string(rest.substr(0, dot)).c_str(), nullptr, 10);
    if (owner <= 0 || owner == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
    std::string stale = dir;
    stale.append(name);
    struct stat st;
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
  }
  ::closedir(d);
}

}  // namespace

bool WriteAll(int fd, std::string_view data, int* err) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int DosErrorFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EROFS: return 19;
    case EIO: return writing ? 29 : 30;
    case EBUSY: return 32;
    case ENOSPC: return 39;
    case EEXIST: return 80;
    case EINVAL: return 87;
    case ENAMETOOLONG: return 206;
    default: return 31;
  }
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SyncDirectoryOf(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.Valid()) return false;
  // Some file systems refuse fsync on directories; the rename has happened anyway.
  ::fsync(fd.Get());
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out, int* error) {
  return ReadFileStart(path, SIZE_MAX, out, error);
}

bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& out, int* error) {
  out.clear();
  // Non-blocking, so that a FIFO under the name cannot hold the open.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    SetError(error, DosErrorFromErrno(errno));
    return false;
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) {
    SetError(error, DosErrorFromErrno(errno, false));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, 5);
    return false;
  }
  // Read straight into the string; a file that grows meanwhile is read on.
  size_t filled = 0;
  // One byte more than the size, so that the end shows without growing.
  size_t room = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
  out.resize(std::min(room, maxBytes));
  while (filled < maxBytes) {
    if (filled == out.size()) out.resize(out.size() > maxBytes / 2 ? maxBytes : out.size() * 2);
    ssize_t n = ::read(fd.Get(), out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      out.clear();
      SetError(error, DosErrorFromErrno(e, false));
      return false;
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  out.resize(filled);
  return true;
}

AtomicFile::~AtomicFile() { Abandon(); }

namespace {

// A random number for a temporary name: a name planted in advance is hit
// only by chance, and O_EXCL makes the next try take another.
unsigned RandomNumber() {
  unsigned n = 0;
  if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof n)) {
    static std::atomic<unsigned> counter{0};
    n = static_cast<unsigned>(::getpid()) * 2654435761u + counter.fetch_add(1) * 40503u;
  }
  return n % 1000000000u;
}

std::string TempName(const std::string& path) {
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), RandomNumber());
  return path + suffix;
}

constexpr int kTempTries = 1000;

// Extended attributes (the ACL among them) of from onto to; what the file
// system refuses is left out.
void CopyAttributes(int from, int to) {
  ssize_t size = ::flistxattr(from, nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<size_t>(size), '\0');
  size = ::flistxattr(from, names.data(), names.size());
  if (size <= 0) return;
  names.resize(static_cast<size_t>(size));
  for (size_t at = 0; at < names.size();) {
    const char* name = names.c_str() + at;
    at += std::strlen(name) + 1;
    ssize_t len = ::fgetxattr(from, name, nullptr, 0);
    if (len < 0) continue;
    std::string value(static_cast<size_t>(len), '\0');
    len = ::fgetxattr(from, name, value.data(), value.size());
    if (len < 0) continue;
    ::fsetxattr(to, name, value.data(), static_cast<size_t>(len), 0);
  }
}

}  // namespace

UniqueFd OpenUnnamedFile(const std::string& dir, unsigned mode) {
  // The file is named later through /proc: without it, no unnamed file.
  if (::access("/proc/self/fd", X_OK) != 0) return UniqueFd();
  return UniqueFd(::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode)));
}

bool LinkUnnamedFile(int fd, const std::string& path, std::string* temp, int* err) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    *temp = TempName(path);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, temp->c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    *err = errno;
    temp->clear();
    if (*err != EEXIST) return false;
  }
  return false;
}

bool AtomicFile::Open(const std::string& path, int* error) {
  Abandon();
  path_ = path;
  inPlace_ = unnamed_ = false;
  buffer_.clear();
  // A symbolic link stays a link: the file it points to is the one replaced.
  struct stat lst;
  if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  }
  mode_t mode = 0644;
  struct stat st;
  bool existed = ::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (existed) {
    mode = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
    old_.Reset(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  }
  mode_ = mode;
  keepMode_ = existed;
  const std::string dir = DirectoryOf(path_);
  // Another name of the file, or a folder without room for a new name: the
  // file is written over, so that every name keeps seeing it.
  if (existed && (st.st_nlink > 1 || ::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) != 0)) {
    fd_.Reset(::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd_.Valid() && errno == EACCES && old_.Valid() && ::fchmod(old_.Get(), mode | S_IWUSR) == 0)
      fd_.Reset(::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat now;
    if (!fd_.Valid() || ::fstat(fd_.Get(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
      SetError(error, fd_.Valid() ? 5 : DosErrorFromErrno(errno, true));
      if (old_.Valid()) ::fchmod(old_.Get(), mode);
      fd_.Reset();
      old_.Reset();
      return false;
    }
    const int fl = ::fcntl(fd_.Get(), F_GETFL);
    if (fl >= 0) ::fcntl(fd_.Get(), F_SETFL, fl & ~O_NONBLOCK);
    inPlace_ = true;
    return true;
  }
  RemoveStaleTemps(path_);
  // Private while we fill it; the final mode is set before it gets its name.
  const mode_t initial = existed ? 0600 : 0644;
  fd_ = OpenUnnamedFile(dir, initial);
  if (fd_.Valid()) {
    unnamed_ = true;
    return true;
  }
  int err = EEXIST;
  for (int attempt = 0; attempt < kTempTries; ++attempt) {
    temp_ = TempName(path_);
    fd_.Reset(::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, initial));
    if (fd_.Valid()) return true;
    err = errno;
    if (err != EEXIST) break;
  }
  temp_.clear();
  old_.Reset();
  SetError(error, err == EEXIST ? 80 : DosErrorFromErrno(err, true));
  return false;
}

bool AtomicFile::Write(std::string_view data, int* error) {
  if (!fd_.Valid()) {
    SetError(error, 6);
    return false;
  }
  if (inPlace_) {
    buffer_.append(data);
    return true;
  }
  int err = 0;
  if (!WriteAll(fd_.Get(), data, &err)) {
    SetError(error, err == ENOSPC ? 39 : DosErrorFromErrno(err, true));
    return false;
  }
  return true;
}

bool AtomicFile::CommitInPlace(int* error) {
  const int fd = fd_.Get();
  int err = 0;
  struct stat st;
  // The room first: a full disk must fail before the old contents are touched.
  if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) < buffer_.size()) {
    err = ::posix_fallocate(fd, 0, static_cast<off_t>(buffer_.size()));
    if (err == EOPNOTSUPP || err == EINVAL) err = 0;
  }
  // A kill in the middle of the overwrite would leave the file half old, half
  // new: the whole new contents are kept safe first, for the next start.
  // A failed overwrite keeps the redo file: the next start finishes the rewrite.
  RedoFile redo;
  if (err == 0 && !redo.Write(path_, fd, buffer_, &err) && err == 0) err = EIO;
  if (err == 0 && OverwriteInPlace(fd, buffer_, &err)) redo.Done();
  if (old_.Valid()) ::fchmod(old_.Get(), static_cast<mode_t>(mode_));
  fd_.Reset();
  old_.Reset();
  buffer_.clear();
  inPlace_ = false;
  if (err != 0) {
    SetError(error, err == ENOSPC ? 39 : DosErrorFromErrno(err, true));
    return false;
  }
  return true;
}

bool AtomicFile::Commit(int* error) {
  if (!fd_.Valid()) {
    SetError(error, 6);
    return false;
  }
  if (inPlace_) return CommitInPlace(error);
  auto fail = [&](int e) {
    Abandon();
    SetError(error, DosErrorFromErrno(e, true));
    return false;
  };
  if (keepMode_) {
    // Owner first: a change of owner may clear set-id bits the mode puts back.
    if (::fchown(fd_.Get(), uid_, gid_) != 0) {
    }
    ::fchmod(fd_.Get(), static_cast<mode_t>(mode_));
    if (old_.Valid()) CopyAttributes(old_.Get(), fd_.Get());
  }
  old_.Reset();
  if (::fsync(fd_.Get()) != 0) return fail(errno);
  // An unnamed file gets a name only now, whole and synced.
  if (int err = EEXIST; unnamed_ && !LinkUnnamedFile(fd_.Get(), path_, &temp_, &err)) return fail(err);
  if (!fd_.Close()) return fail(errno);
  if (::rename(temp_.c_str(), path_.c_str()) != 0) return fail(errno);
  temp_.clear();
  SyncDirectoryOf(path_);
  return true;
}

void AtomicFile::Abandon() {
  if (inPlace_ && old_.Valid()) ::fchmod(old_.Get(), static_cast<mode_t>(mode_));  // its write bit was ours
  fd_.Reset();
  old_.Reset();
  buffer_.clear();
  inPlace_ = false;
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data, int* error) {
  AtomicFile f;
  return f.Open(path, error) && f.Write(data, error) && f.Commit(error);
}

bool CreateFileIfMissing(const std::string& path, int* error) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.Valid()) {
    if (errno == EEXIST) return true;
    SetError(error, DosErrorFromErrno(errno, true));
    return false;
  }
  fd.Reset();
  SyncDirectoryOf(path);
  return true;
}

bool AppendToFile(const std::string& path, std::string_view data, int* error) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.Valid()) {
    SetError(error, DosErrorFromErrno(errno, true));
    return false;
  }
  int err = 0;
  bool ok = WriteAll(fd.Get(), data, &err);
  if (ok && ::fsync(fd.Get()) != 0) {
    err = errno;
    ok = false;
  }
  if (!fd.Close() && ok) {
    err = errno;
    ok = false;
  }
  if (!ok) SetError(error, DosErrorFromErrno(err, true));
  return ok;
}

std::optional<uint64_t> FreeBytes(const std::string& path) {
  struct statvfs vfs;
  if (::statvfs(ExistingPathFor(path).c_str(), &vfs) != 0) return std::nullopt;
  return static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
}

bool IsFatFileSystem(const std::string& path) {
  struct statfs fs;
  if (::statfs(ExistingPathFor(path).c_str(), &fs) != 0) return false;
  return static_cast<unsigned long>(fs.f_type) == 0x4d44;
}

bool SetArchive(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool SetReadOnly(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return ::chmod(path.c_str(), (st.st_mode & 07777) & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string AbsolutePath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return std::string(path);
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return "";
  std::string full(cwd);
  if (full.back() != '/') full += '/';
  full += path;
  return full;
}

std::string LexicallyNormal(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part != ".." || !absolute) {
      parts.push_back(part);  // ".." above the root stays at the root
    }
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  if (out.empty()) return ".";
  const bool trailing = path.back() == '/' || path.ends_with("/.") || path.ends_with("/..");
  if (trailing && out.back() != '/' && !parts.empty() && parts.back() != "..") out += '/';
  return out;
}

std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool DeleteFile(const std::string& path, int* error) {
  if (::unlink(path.c_str()) != 0) {
    SetError(error, DosErrorFromErrno(errno, true));
    return false;
  }
  return true;
}

bool RenameFile(const std::string& from, const std::string& to, int* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    SetError(error, DosErrorFromErrno(errno, true));
    return false;
  }
  SyncDirectoryOf(to);
  return true;
}

bool RenameNoReplace(const std::string& from, const std::string& to, int* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) {
      SetError(error, DosErrorFromErrno(errno, true));
      return false;
    }
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) {
      SetError(error, DosErrorFromErrno(errno, true));
      return false;
    }
    ::unlink(from.c_str());
  }
  SyncDirectoryOf(to);
  return true;
}

}  // namespace platform
