/*
 * Opens side files of a data file and names their places. SetRunDataFile records the run's data
 * file under a mutex. OpenSideFile and SideFileMode read it to give new side files its read bits
 * and owner. StateFileOf joins the state folder with the FullPath of a data file, flattened by
 * FileNameOfPath into one file name.
 */
#include "platform/side_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/file_places.h"
#include "platform/files.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_runDataFile;

}  // namespace

void SetRunDataFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  g_runDataFile = path;
}

std::string RunDataFile() {
  std::lock_guard lock(g_mutex);
  return g_runDataFile;
}

// A data file of 0444 gives 0644; one of 0400 gives 0600.
unsigned SideFileMode(const std::string& dataFile) {
  struct stat st;
  if (dataFile.empty() || ::stat(dataFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0600;
  // The data file rests write-protected between runs: only its read bits say who may see it.
  return (st.st_mode & 0444) | S_IWUSR;
}

bool OpenSideFile(const std::string& path, SideFile& out, int* err) {
  out = SideFile{};
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  UniqueFd fd;
  // There are at most three tries: a file created or swapped between open and create, or a
  // different file found after the chmod.
  for (int attempt = 0; attempt < 3 && !fd.Valid(); ++attempt) {
    fd.Reset(::open(path.c_str(), kFlags));
    if (fd.Valid()) break;
    if (errno == ENOENT) {
      const std::string data = RunDataFile();
      // With O_EXCL a link planted meanwhile gives EEXIST instead of being followed.
      fd.Reset(::open(path.c_str(), kFlags | O_CREAT | O_EXCL, SideFileMode(data)));
      if (fd.Valid()) {
        out.created = true;
        struct stat ds;
        if (!data.empty() && ::stat(data.c_str(), &ds) == 0) {
          // Fails harmlessly for a user who may not give files away.
          if (::fchown(fd.Get(), ds.st_uid, ds.st_gid) != 0) {
          }
          ::fchmod(fd.Get(), static_cast<mode_t>(SideFileMode(data)));
        }
        break;
      }
      if (errno == EEXIST) continue;  // made meanwhile, or a link planted there
      break;
    }
    if (errno == EACCES) {
      // Write-protected: add the owner's write bit on the file itself.
      UniqueFd ro(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      struct stat st;
      if (!ro.Valid() || ::fstat(ro.Get(), &st) != 0) break;
      if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        break;
      }
      // The chmod goes through a no-follow descriptor, so it changes the file itself and never a
      // link's target.
      if (::fchmod(ro.Get(), (st.st_mode & 07777) | S_IWUSR) != 0) {
        errno = EACCES;
        break;
      }
      fd.Reset(::open(path.c_str(), kFlags));
      struct stat now;
      // Reopening by name may find another file put there meanwhile; the inode and device check
      // catches it.
      if (fd.Valid() && (::fstat(fd.Get(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev)) {
        fd.Reset();
        errno = EAGAIN;
        continue;
      }
      // The mode before the write bit was added is kept for the caller to restore.
      if (fd.Valid()) out.oldMode = st.st_mode & 07777;
      break;
    }
    break;
  }
  if (!fd.Valid()) {
    // EEXIST left after the tries is reported as ELOOP, a name that keeps refusing exclusive
    // creation.
    if (err) *err = errno == EEXIST ? ELOOP : errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // If fstat failed, st is still zeroed and the error becomes EINVAL.
    if (err) *err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (!out.created && out.oldMode == 0) out.oldMode = st.st_mode & 07777;
  const int fl = ::fcntl(fd.Get(), F_GETFL);
  // O_NONBLOCK only kept a FIFO from blocking the open; ordinary I/O then blocks as usual.
  if (fl >= 0) ::fcntl(fd.Get(), F_SETFL, fl & ~O_NONBLOCK);
  out.fd = std::move(fd);
  return true;
}

bool DirectoryWritable(const std::string& dir) {
  if (::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0) return true;
  // A folder that is not there is no folder without room: whoever asks fails later as before.
  return errno != EACCES && errno != EPERM && errno != EROFS;
}

std::string StateDirName() {
  std::string base;
  // Relative values are ignored.
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && x[0] == '/') {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    base = std::string(h) + "/.local/state";
  } else {
    return "";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/pelk/";
}

std::string StateDir() {
  std::string dir = StateDirName();
  if (dir.empty()) return dir;
  // An empty result from MakeOwnerOnlyDirs is taken as success.
  return MakeOwnerOnlyDirs(dir).empty() ? dir : std::string();
}

std::string FullPath(const std::string& path) {
  // realpath allocates with malloc, so the copy is taken before free.
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string full(real);
    std::free(real);
    return full;
  }
  const std::string absolute = AbsolutePath(path);
  return absolute.empty() ? path : absolute;
}

std::string StateFileOf(const std::string& path, std::string_view suffix, bool make) {
  const std::string state = make ? StateDir() : StateDirName();
  if (state.empty()) return state;
  // "/home/u/a.dat" with ".redo" gives ".../pelk/%2Fhome%2Fu%2Fa.dat.redo".
  return state + FileNameOfPath(FullPath(path)) + std::string(suffix);
}

std::string FileNameOfPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '/') {
      out += "%2F";
    } else if (c == '%') {
      // Escaping '%' keeps the mapping one-to-one: "a/b" and a literal "a%2Fb" give different
      // names.
      out += "%25";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace platform
