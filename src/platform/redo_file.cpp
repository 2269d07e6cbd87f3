#include "platform/redo_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/side_files.h"

namespace platform {

namespace {

constexpr std::string_view kMagic = "PELKREDO";
// Beyond any data file Pelk writes; a larger "redo file" is not one of ours.
constexpr uint64_t kMaxContents = uint64_t(1) << 28;

std::atomic<size_t> g_stopAfter{SIZE_MAX};

void PutNumber(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t GetNumber(std::string_view in, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + size_t(i)]);
  return v;
}

uint64_t Fnv64(std::string_view a, std::string_view b) {
  uint64_t h = 14695981039346656037ull;
  for (std::string_view part : {a, b}) {
    for (char c : part) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
  }
  return h;
}

// Takes the redo file's lock; a writer in the middle of its rewrite holds it
// for a moment only, so waiting a few seconds at most is enough.
bool LockWithin(int fd, int seconds) {
  for (int tries = 0; tries < seconds * 100; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

// Whether fd is still the file under path (not removed or replaced meanwhile).
bool StillNamed(int fd, const std::string& path) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && a.st_nlink > 0 && ::lstat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
         a.st_dev == b.st_dev;
}

void Remove(const std::string& path) {
  ::unlink(path.c_str());
  SyncDirectoryOf(path);
}

}  // namespace

std::string RedoFilePath(const std::string& path, bool make) {
  return StateFileOf(path, ".redo", make);
}

std::string EncodeRedo(std::string_view contents, uint64_t dev, uint64_t ino) {
  std::string numbers;
  PutNumber(numbers, contents.size());
  PutNumber(numbers, dev);
  PutNumber(numbers, ino);
  std::string out;
  out.reserve(kRedoHeaderSize + contents.size());
  out.append(kMagic);
  out += numbers;
  PutNumber(out, Fnv64(numbers, contents));
  out.append(contents);
  return out;
}

std::optional<RedoContents> DecodeRedo(std::string_view bytes) {
  if (bytes.size() < kRedoHeaderSize || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const uint64_t length = GetNumber(bytes, 8);
  if (length > kMaxContents || length != bytes.size() - kRedoHeaderSize) return std::nullopt;
  const std::string_view contents = bytes.substr(kRedoHeaderSize);
  if (GetNumber(bytes, 32) != Fnv64(bytes.substr(8, 24), contents)) return std::nullopt;
  return RedoContents{GetNumber(bytes, 16), GetNumber(bytes, 24), contents};
}

bool RedoFile::Write(const std::string& dataPath, int dataFd, std::string_view contents, int* err) {
  struct stat st;
  if (::fstat(dataFd, &st) != 0) {
    *err = errno;
    return false;
  }
  path_ = RedoFilePath(dataPath, true);
  if (path_.empty()) return true;  // nowhere to keep it: the rewrite goes on as before
  for (int attempt = 0; attempt < 5; ++attempt) {
    SideFile side;
    if (!OpenSideFile(path_, side, err)) {
      // A link or something else planted under the name is taken away, never followed.
      if (*err == ELOOP || *err == EINVAL || *err == EISDIR) {
        if (::unlink(path_.c_str()) == 0 || errno == ENOENT) continue;
        *err = errno;
      }
      path_.clear();
      return false;
    }
    // Another copy rewriting the same file finishes first.
    if (::flock(side.fd.Get(), LOCK_EX) != 0) {
      *err = errno;
      path_.clear();
      return false;
    }
    if (!StillNamed(side.fd.Get(), path_)) continue;  // removed by that copy meanwhile
    fd_ = std::move(side.fd);
    break;
  }
  if (!fd_.Valid()) {
    *err = EAGAIN;
    path_.clear();
    return false;
  }
  const std::string bytes = EncodeRedo(contents, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
  if (::ftruncate(fd_.Get(), 0) != 0 || ::lseek(fd_.Get(), 0, SEEK_SET) != 0) {
    *err = errno;
    Done();
    return false;
  }
  bool written = WriteAll(fd_.Get(), bytes, err);
  if (written && ::fsync(fd_.Get()) != 0) {
    *err = errno;
    written = false;
  }
  if (!written) {
    // Torn or unsynced: the data file has not been touched, so it goes.
    Done();
    return false;
  }
  SyncDirectoryOf(path_);
  *err = 0;  // a link taken away on the way is no failure
  return true;
}

void RedoFile::Done() {
  if (fd_.Valid() && !path_.empty()) Remove(path_);
  fd_.Reset();
  path_.clear();
}

bool OverwriteInPlace(int fd, std::string_view data, int* err) {
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    *err = errno;
    return false;
  }
  const size_t stop = g_stopAfter.load();
  if (stop < data.size()) {
    if (WriteAll(fd, data.substr(0, stop), err)) *err = EIO;
    return false;
  }
  if (!WriteAll(fd, data, err)) return false;
  if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0 || ::fsync(fd) != 0) {
    *err = errno;
    return false;
  }
  return true;
}

RedoOutcome FinishInterruptedRewrite(const std::string& path, int* err) {
  int dummy = 0;
  if (!err) err = &dummy;
  const std::string redo = RedoFilePath(path, false);
  if (redo.empty()) return RedoOutcome::None;
  UniqueFd fd(::open(redo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) {
    if (errno == ENOENT) return RedoOutcome::None;
    if (errno == ELOOP) {  // a link planted under the name: removed, never followed
      Remove(redo);
      return RedoOutcome::Discarded;
    }
    *err = errno;
    return RedoOutcome::Failed;
  }
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) {
    *err = errno;
    return RedoOutcome::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    fd.Reset();
    Remove(redo);
    return RedoOutcome::Discarded;
  }
  // A running copy may be in the middle of its rewrite: it holds the lock
  // and removes the file when done.
  if (!LockWithin(fd.Get(), 5)) return RedoOutcome::None;
  if (!StillNamed(fd.Get(), redo)) return RedoOutcome::None;

  std::string bytes;
  if (::fstat(fd.Get(), &st) != 0) {
    *err = errno;
    return RedoOutcome::Failed;
  }
  const bool tooLarge = static_cast<uint64_t>(st.st_size) > kMaxContents + kRedoHeaderSize;
  if (!tooLarge) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t filled = 0;
    while (filled < bytes.size()) {
      ssize_t n = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *err = errno;
        return RedoOutcome::Failed;
      }
      if (n == 0) break;
      filled += static_cast<size_t>(n);
    }
    bytes.resize(filled);
  }
  const std::optional<RedoContents> decoded = tooLarge ? std::nullopt : DecodeRedo(bytes);
  if (!decoded) {
    // The kill came before the data file was touched: it is whole as it is.
    Remove(redo);
    return RedoOutcome::Discarded;
  }

  const std::string target = FullPath(path);
  UniqueFd ro(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat ds;
  if (!ro.Valid() || ::fstat(ro.Get(), &ds) != 0) {
    // No data file at the moment (moved away?): the redo file waits.
    *err = errno;
    return ro.Valid() || errno != ENOENT ? RedoOutcome::Failed : RedoOutcome::None;
  }
  // Another file under the name since (replaced or restored by the user): the
  // rewrite was of a file that is gone. FAT does not keep inode numbers.
  const bool sameFile = static_cast<uint64_t>(ds.st_dev) == decoded->dev &&
                        (static_cast<uint64_t>(ds.st_ino) == decoded->ino || IsFatFileSystem(target));
  if (!S_ISREG(ds.st_mode) || !sameFile) {
    Remove(redo);
    return RedoOutcome::Discarded;
  }
  // The data file rests write-protected: the owner's write bit is lent for
  // the rewrite, on the descriptor, never by name.
  const mode_t mode = ds.st_mode & 07777;
  UniqueFd wr(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  bool lent = false;
  if (!wr.Valid() && errno == EACCES && ::fchmod(ro.Get(), mode | S_IWUSR) == 0) {
    lent = true;
    wr.Reset(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  }
  struct stat ws;
  bool ok = wr.Valid() && ::fstat(wr.Get(), &ws) == 0 && ws.st_ino == ds.st_ino && ws.st_dev == ds.st_dev;
  if (!ok) *err = wr.Valid() ? EAGAIN : errno;
  if (ok) {
    const int fl = ::fcntl(wr.Get(), F_GETFL);
    if (fl >= 0) ::fcntl(wr.Get(), F_SETFL, fl & ~O_NONBLOCK);
    ok = OverwriteInPlace(wr.Get(), decoded->contents, err);
  }
  if (lent) ::fchmod(ro.Get(), mode);
  if (!ok) return RedoOutcome::Failed;
  Remove(redo);
  return RedoOutcome::Finished;
}

void StopOverwriteAfterForTest(std::optional<size_t> bytes) { g_stopAfter = bytes.value_or(SIZE_MAX); }

}  // namespace platform
