/*
 * Decides where the data and configuration files live and prepares them on first start.
 * GatherPlaceFacts reads the program folder, the environment and the current directory, and
 * ChooseFilePlaces turns these facts and the options into paths without touching the disk.
 * SetUpFilePlaces then creates owner-only folders, writes a configuration with a language entry
 * when none exists, and registers the chosen paths. A writable program folder that already holds
 * Pelk.CFG or Pelk.DAT makes the install portable; otherwise XDG folders under the home folder are
 * used.
 */
#include "platform/file_places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/passwd.h"
#include "platform/program_dir.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// An absolute option is taken as it is; a relative one from the current directory.
std::string FromOption(const std::string& option, const std::string& cwd) {
  // "./a/b" with cwd "/home/u/" gives "/home/u/a/b"; any run of leading "./" is dropped, and other
  // relative parts stay.
  if (option.empty() || option.front() == '/') return option;
  std::string_view rest = option;
  while (rest.substr(0, 2) == "./") rest.remove_prefix(2);
  return cwd + std::string(rest);
}

// An XDG variable counts only with an absolute path; otherwise home + fallback.
std::string XdgBase(const std::string& variable, const std::string& home, const char* fallback) {
  // A relative XDG variable is ignored; an empty result means there is no usable base.
  if (!variable.empty() && variable.front() == '/') return WithSlash(variable);
  if (home.empty() || home.front() != '/') return {};
  return WithSlash(home) + fallback;
}

const char* SetValue(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to an empty string counts as unset.
  return v && *v ? v : nullptr;
}

std::string Reason(int err) { return std::strerror(err); }

// Writes a new file owner-only; an existing one is never replaced.
std::string WriteNewFile(const std::string& path, std::string_view bytes) {
  // A name of this process: two first starts at once never share it.
  const std::string temp = path + ".new." + std::to_string(::getpid());
  ::unlink(temp.c_str());
  {
    // O_EXCL after the unlink above: the temporary file is always new and created with mode 0600.
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.Valid()) return "cannot create " + temp + ": " + Reason(errno);
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // A write of 0 bytes would repeat without end, so it is reported as ENOSPC.
      if (n <= 0) {
        const int err = n < 0 ? errno : ENOSPC;
        ::unlink(temp.c_str());
        return "cannot write " + temp + ": " + Reason(err);
      }
      done += size_t(n);
    }
    // fsync comes before link, so the final name appears only for complete contents.
    if (::fsync(fd.Get()) != 0) {
      const int err = errno;
      ::unlink(temp.c_str());
      return "cannot write " + temp + ": " + Reason(err);
    }
  }
  // link() fails when path appeared meanwhile: the configuration is never overwritten.
  if (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    const int err = errno;
    ::unlink(temp.c_str());
    return "cannot create " + path + ": " + Reason(err);
  }
  ::unlink(temp.c_str());
  // An EEXIST from link also ends here with success, and the file that appeared is kept.
  return {};
}

}  // namespace

std::string MakeOwnerOnlyDirs(const std::string& dir) {
  std::string path;
  size_t pos = 0;
  while (pos < dir.size()) {
    // Walks each prefix of dir: "/a/b/" tries "/a", "/a/b" and then "/a/b/", which already exists
    // as a directory and passes.
    size_t slash = dir.find('/', pos + 1);
    if (slash == std::string::npos) slash = dir.size();
    path = dir.substr(0, slash);
    pos = slash;
    if (path.empty()) continue;
    if (::mkdir(path.c_str(), 0700) == 0) continue;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // A file in the way: the next level names the folder that cannot be had.
    if (err == EEXIST && pos < dir.size() && dir.find_first_not_of('/', pos) != std::string::npos) continue;
    // A file as the last component is reported as ENOTDIR.
    return "cannot create the folder " + path + ": " + Reason(err == EEXIST ? ENOTDIR : err);
  }
  return {};
}

FilePlaces ChooseFilePlaces(const PlaceFacts& facts, const PlaceOptions& options) {
  FilePlaces p;
  const std::string cwd = WithSlash(facts.cwd.empty() ? std::string("/") : facts.cwd);
  // Both facts are needed; a writable program folder without either file does not make a portable
  // install.
  if (facts.programDirHoldsFiles && facts.programDirWritable) {
    p.portable = true;
    p.dataDir = WithSlash(facts.programDir);
    p.configFile = p.dataDir + "Pelk.CFG";
  } else {
    const std::string config = XdgBase(facts.xdgConfigHome, facts.home, ".config/");
    const std::string data = XdgBase(facts.xdgDataHome, facts.home, ".local/share/");
    // The data base is always needed; the config base is needed only when no config file option
    // names the file.
    if (data.empty() || (config.empty() && options.configFile.empty())) {
      p.error = "no home folder: HOME is not set and neither are XDG_DATA_HOME and XDG_CONFIG_HOME";
      return p;
    }
    p.dataDir = data + "pelk/";
    if (!config.empty()) {
      p.configDir = config + "pelk/";
      p.configFile = p.configDir + "Pelk.CFG";
    }
    // When a config file option is given, no configuration is written.
    p.writeConfig = options.configFile.empty();
  }
  p.dataFile = options.dataFile.empty() ? p.dataDir + "Pelk.DAT" : FromOption(options.dataFile, cwd);
  if (!options.configFile.empty()) p.configFile = FromOption(options.configFile, cwd);
  return p;
}

PlaceFacts GatherPlaceFacts() {
  PlaceFacts f;
  f.programDir = ExecutableDir();
  f.programDirHoldsFiles = ::access((f.programDir + "Pelk.CFG").c_str(), F_OK) == 0 ||
                           ::access((f.programDir + "Pelk.DAT").c_str(), F_OK) == 0;
  f.programDirWritable = ::access(f.programDir.c_str(), W_OK) == 0;
  if (const char* home = SetValue("HOME")) {
    f.home = home;
  } else {
    // If HOME is unset or empty, the passwd entry of the real user ID is used.
    f.home = HomeFromPasswdFile(::getuid());
  }
  if (const char* v = SetValue("XDG_CONFIG_HOME")) f.xdgConfigHome = v;
  if (const char* v = SetValue("XDG_DATA_HOME")) f.xdgDataHome = v;
  char buf[PATH_MAX];
  f.cwd = WithSlash(::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/"));
  return f;
}

bool GermanLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* v : {lcAll, lcMessages, lang}) {
    // The first non-empty variable decides alone: LC_ALL "C" with LANG "de_DE" gives false.
    if (v && *v) return std::strncmp(v, "de", 2) == 0;
  }
  return false;
}

bool GermanLocale() { return GermanLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")); }

std::string FirstStartConfig(std::string_view templ, bool german) {
  const std::string value = german ? "0" : "1";
  std::string out(templ);
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    size_t key = out.find_first_not_of(' ', start);
    // Matches the first line whose first non-blank text starts with SPRACHE in any case; key is
    // npos on an all-blank tail, which fails key < end.
    if (key < end && out.size() - key >= 7 && strncasecmp(out.c_str() + key, "SPRACHE", 7) == 0) {
      // The value runs from after '=' to a comment or the end of the line.
      size_t eq = out.find('=', key);
      if (eq < end) {
        size_t valueEnd = out.find_first_of(";\r", eq + 1);
        if (valueEnd > end) valueEnd = end;
        // "Sprache=1;x" with german becomes "Sprache=0;x"; the comment and the line end are kept.
        out.replace(eq + 1, valueEnd - eq - 1, value);
        return out;
      }
    }
    start = end + 1;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  // With no SPRACHE line that has '=', the entry is appended on a line of its own.
  return out + "SPRACHE=" + value + "\n";
}

std::string ConfigTemplatePath() { return ExecutableDir() + "../share/pelk/Pelk.CFG"; }

std::string SetUpFilePlaces(const PlaceOptions& options, FilePlaces* chosen) {
  const FilePlaces p = ChooseFilePlaces(GatherPlaceFacts(), options);
  // chosen is filled even when an error is returned.
  if (chosen) *chosen = p;
  if (!p.error.empty()) return p.error;
  if (!p.portable) {
    if (std::string e = MakeOwnerOnlyDirs(p.dataDir); !e.empty()) return e;
    // An existing configuration file is left untouched; only a missing one is written.
    if (p.writeConfig && ::access(p.configFile.c_str(), F_OK) != 0) {
      if (std::string e = MakeOwnerOnlyDirs(p.configDir); !e.empty()) return e;
      std::string templ;
      // Without the template the entry of the language alone makes the file.
      if (!ReadWholeFile(ConfigTemplatePath(), templ)) templ.clear();
      if (std::string e = WriteNewFile(p.configFile, FirstStartConfig(templ, GermanLocale())); !e.empty()) return e;
    }
  }
  SetProgramDir(p.dataDir);
  SetConfigFilePath(p.configFile);
  return {};
}

}  // namespace platform
