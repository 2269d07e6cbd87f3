#include "app/command_line.h"

#include <fcntl.h>
#include <errno.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/paths.h"
#include "platform/cp850.h"
#include "platform/unique_fd.h"
#include "tui/dialogs.h"
#include "tui/screen.h"
#include <sys/stat.h>

using namespace platform::literals;

namespace app {

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

bool HasOption(const std::string& arg, char letter) {
  if (arg.size() < 2 || arg[0] != '/') return false;
  char c = arg[1];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c != letter) return false;
  return letter == '?' || (arg.size() >= 3 && arg[2] == ':');
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& programDir) {
  CommandLine cl;
  cl.dataFile = programDir + "Pelk.DAT";
  for (const std::string& arg : args) {
    if (HasOption(arg, 'D')) {
      cl.dataFile = Trim(arg.substr(3));
    } else if (HasOption(arg, 'C')) {
      cl.configFile = Trim(arg.substr(3));
    } else if (HasOption(arg, '?')) {
      cl.usage = true;
      break;
    }
  }
  return cl;
}

std::vector<std::string> UsageLines() {
  return {
      "",
      "Pelk Adressen Verwaltung 1.80",
      "Pelk /C:ConfigFile /D:DatenDatei /?",
      "",
      "z.B. Pelk /C:Pelk01.Cfg /D:Pelk01.DAT",
      std::string("benutzt die Config Einträge aus »Pelk01.CFG« und liest die Daten aus"_cp),
      std::string("»Pelk01.DAT«"_cp) + "\n\r",
  };
}

void ShowUsage() {
  tui::SetTextWindow(1, 1, tui::ScreenCols(), tui::ScreenRows());
  tui::SetTextAttr(0x07);
  tui::ClrScr();
  for (const std::string& line : UsageLines()) tui::WriteLn(line);
  tui::Write(tui::KeyPrompt());
  tui::WaitKey();
}

namespace {

// Opens the file, or creates it empty. Only a regular file is a data file:
// a directory, a device or a pipe (which would block the start) is refused.
bool OpenOrCreate(const std::string& path) {
  if (path.empty()) return false;
  platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid() && errno == ENOENT) fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.Valid()) return false;
  struct stat st {};
  return ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool CheckDataFile(std::string& path) {
  if (OpenOrCreate(path)) {
    char full[PATH_MAX];
    if (::realpath(path.c_str(), full) != nullptr) path = full;
    return true;
  }
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenWindow(5, 7, 75, 17, dialog);
  tui::WriteCentered(2, "Kann Adreßdatei nicht anlegen."_cp, dialog);
  tui::WriteCentered(4, core::ShortenPath(65, path), dialog);
  tui::WriteCentered(6, "Programm abgebrochen!"_cp, dialog);
  tui::WriteCentered(8, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
  return false;
}

}  // namespace app
