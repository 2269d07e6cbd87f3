/*
 * Writes many files into one directory so that each appears only whole. The constructor removes
 * temporaries of dead processes. Add writes each file under a unique temporary name beside its
 * target and records it in pending_. Commit syncs, renames in order and syncs the directory. The
 * destructor unlinks whatever pending_ still holds, which Commit trims to the temporaries not yet
 * renamed.
 */
#include "card/vdir_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/unique_fd.h"

namespace card {

namespace {

// An error number of 0 is reported as EIO, so a reason never ends in a success message.
std::string Reason(const std::string& path, int error) { return path + ": " + std::strerror(error ? error : EIO); }

// "<card>.vcf.<pid>.<n>.tmp", the form Add and platform/files.h leave behind.
bool IsTempOfDeadProcess(std::string_view name) {
  // Example: x.vcf.4711.3.tmp loses .tmp. The last two dots then enclose pid 4711 and counter 3,
  // and .vcf must stand right before the first of them.
  if (name.size() < 9 || name.substr(name.size() - 4) != ".tmp") return false;
  name.remove_suffix(4);
  const size_t dot2 = name.rfind('.');
  if (dot2 == std::string_view::npos || dot2 == 0) return false;
  const size_t dot1 = name.rfind('.', dot2 - 1);
  if (dot1 == std::string_view::npos || dot1 < 4 || name.substr(dot1 - 4, 4) != ".vcf") return false;
  const std::string_view pid = name.substr(dot1 + 1, dot2 - dot1 - 1), n = name.substr(dot2 + 1);
  auto digits = [](std::string_view s) {
    // At most nine digits, so strtol stays within a long.
    return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid) || !digits(n)) return false;
  const long owner = std::strtol(std::string(pid).c_str(), nullptr, 10);
  // Our own temporaries are kept. Signal 0 only probes, and only ESRCH marks the owner as gone, so
  // EPERM from a live process of another user keeps the file.
  if (owner <= 0 || owner == long(::getpid())) return false;
  return ::kill(pid_t(owner), 0) != 0 && errno == ESRCH;
}

}  // namespace

VdirWriter::VdirWriter(std::string dir) : dir_(std::move(dir)) {
  if (dir_.empty()) dir_ = "./";
  if (dir_.back() != '/') dir_ += '/';
  DIR* d = ::opendir(dir_.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    if (!IsTempOfDeadProcess(e->d_name)) continue;
    const std::string stale = dir_ + e->d_name;
    struct stat st {};
    // lstat with S_ISREG keeps symbolic links and directories of a matching name from being
    // unlinked.
    if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(stale.c_str());
  }
  ::closedir(d);
}

VdirWriter::~VdirWriter() {
  for (const Pending& p : pending_) ::unlink(p.temp.c_str());
}

std::string VdirWriter::Add(const std::string& name, std::string_view bytes) {
  const std::string path = dir_ + name;
  struct stat st {};
  const bool existed = ::lstat(path.c_str(), &st) == 0;
  // A rename would replace a symbolic link itself, split hard links and lose extended attributes.
  // Such files are therefore replaced at once on their own, outside pending_ and Commit.
  if (existed && (!S_ISREG(st.st_mode) || st.st_nlink > 1 || ::listxattr(path.c_str(), nullptr, 0) > 0)) {
    int error = 0;
    if (!platform::ReplaceFileAtomically(path, bytes, &error)) return Reason(path, errno);
    return "";
  }
  // Private while it is filled; a replaced file keeps its mode and owner.
  const mode_t initial = existed ? 0600 : 0644;
  platform::UniqueFd fd;
  std::string temp;
  for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
    char suffix[48];
    // The counter stays below 10^9, so the name keeps to the nine digits IsTempOfDeadProcess
    // accepts. With O_EXCL a taken name fails with EEXIST, and the next counter value is tried, up
    // to 100 times.
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", long(::getpid()), counter_++ % 1000000000u);
    temp = path + suffix;
    fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, initial));
    if (!fd.Valid() && errno != EEXIST) return Reason(path, errno);
  }
  if (!fd.Valid()) return Reason(path, EEXIST);
  // Recorded before anything is written, so the destructor also removes a temporary whose write
  // fails.
  pending_.push_back({temp, path});
  if (existed) {
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd.Get(), st.st_uid, st.st_gid) != 0) {
      // Another owner is the administrator's to give; the file stays ours.
    }
    ::fchmod(fd.Get(), st.st_mode & 07777);
  }
  if (int error = 0; !platform::WriteAll(fd.Get(), bytes, &error)) return Reason(path, error);
  if (!fd.Close()) return Reason(path, errno);
  return "";
}

std::string VdirWriter::Commit() {
  if (pending_.empty()) return "";
  platform::UniqueFd dirFd(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd.Valid()) return Reason(dir_, errno);
  // The contents durable before any name points at them: one sync of the
  // file system; where that fails, each file on its own.
  if (::syncfs(dirFd.Get()) != 0) {
    for (const Pending& p : pending_) {
      platform::UniqueFd fd(::open(p.temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
      if (!fd.Valid() || ::fsync(fd.Get()) != 0) return Reason(p.path, errno);
    }
  }
  // Example: five files are pending and the third rename fails, so done is 2. The two renamed
  // entries are erased, leaving only the three unrenamed temporaries pending.
  size_t done = 0;
  for (; done < pending_.size(); ++done) {
    if (::rename(pending_[done].temp.c_str(), pending_[done].path.c_str()) != 0) break;
  }
  // Read at once after the loop, before another call can change it; it is used only when a rename
  // broke the loop.
  const int renameError = errno;
  if (done < pending_.size()) {
    const std::string failed = Reason(pending_[done].path, renameError);
    pending_.erase(pending_.begin(), pending_.begin() + long(done));
    ::fsync(dirFd.Get());
    return failed;  // the rest is removed by the destructor
  }
  pending_.clear();
  // Some file systems refuse fsync on directories; the renames have happened anyway.
  ::fsync(dirFd.Get());
  return "";
}

}  // namespace card
