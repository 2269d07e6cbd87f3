/*
 * Finds a help or version option among the arguments and writes text to standard output in full.
 */
#include "platform/linux_options.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

// Whichever of -h, --help or --version comes first in args decides; none of them gives None.
LinuxOption FindLinuxOption(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "-h" || a == "--help") return LinuxOption::Help;
    if (a == "--version") return LinuxOption::Version;
  }
  return LinuxOption::None;
}

bool WriteToStdout(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    // A write cut short by a signal is retried; another error or zero bytes written gives false.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace platform
