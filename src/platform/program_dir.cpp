/*
 * Finds the executable through /proc/self/exe and keeps one process-wide run folder and
 * configuration path. ProgramDir fills the folder once, unless SetProgramDir came first.
 */
#include "platform/program_dir.h"

#include <unistd.h>

#include <climits>
#include <mutex>

namespace platform {

std::string ExecutablePath() {
  char buf[PATH_MAX + 1];
  // readlink adds no terminating null, so only n bytes are used.
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

std::string ExecutableDir() {
  const std::string path = ExecutablePath();
  size_t slash = path.rfind('/');
  // An empty path, where readlink failed, also gives "./".
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

namespace {

// Set before any thread starts (start-up, a test's set-up); read from then on.
struct ProgramDirState {
  std::once_flag once;
  std::string dir;
  std::string configFile;  // "" = ProgramDir() + "Pelk.CFG"
  bool set = false;
};

ProgramDirState& State() {
  static ProgramDirState state;
  return state;
}

}  // namespace

const std::string& ProgramDir() {
  auto& s = State();
  std::call_once(s.once, [&] {
    if (!s.set) s.dir = ExecutableDir();
  });
  return s.dir;
}

void SetProgramDir(std::string dir) {
  auto& s = State();
  // This uses up the once flag, so a later ProgramDir keeps this dir instead of the executable's
  // folder.
  std::call_once(s.once, [] {});
  if (dir.empty()) {
    dir = ExecutableDir();
  } else if (dir.back() != '/') {
    // "/tmp/t" becomes "/tmp/t/".
    dir += '/';
  }
  s.dir = std::move(dir);
  s.configFile.clear();
  s.set = true;
}

std::string ConfigFilePath() {
  const auto& s = State();
  return s.configFile.empty() ? ProgramDir() + "Pelk.CFG" : s.configFile;
}

void SetConfigFilePath(std::string path) { State().configFile = std::move(path); }

}  // namespace platform
