// Runs a check as a user without privileges: root passes through folders it
// may not write, so tests of a write-protected folder give the files to
// "nobody" and run the check in a child process with that user's ids.
// Header-only, like the other fixtures.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr uid_t kNobody = 65534;

// fn's result as the child's exit code; true when fn returned true. Without
// root fn runs in a child as the current user. paths are given to nobody
// first (recursively) when running as root.
inline bool AsUnprivileged(const std::vector<std::string>& paths, const std::function<bool()>& fn) {
  const bool root = ::geteuid() == 0;
  if (root) {
    for (const std::string& p : paths) {
      if (::lchown(p.c_str(), kNobody, kNobody) != 0) return false;
      if (std::filesystem::is_directory(p))
        for (const auto& e : std::filesystem::recursive_directory_iterator(p))
          if (::lchown(e.path().c_str(), kNobody, kNobody) != 0) return false;
    }
  }
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
