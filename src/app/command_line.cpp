/*
 * Turns the slash options into a CommandLine, supplies the help, version and usage texts, and
 * checks the data file before the program goes on. ParseCommandLine only fills fields and never
 * touches the file system; CheckDataFile does that, through OpenOrCreate. OpenOrCreate opens the
 * file read-only, or creates it empty when it is missing, and accepts only a regular file. On
 * success the path becomes a full path. On failure a DOS-style code (2 at the start, 3 for a
 * missing folder, 5 for a directory or other non-regular file) is shown as text in a dialog.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <errno.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "core/error_texts.h"
#include "core/paths.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/unique_fd.h"
#include "tui/dialogs.h"
#include "tui/screen.h"
#include <sys/stat.h>

using namespace platform::literals;

namespace app {

namespace {

// Treats every byte up to 0x20 as blank, so tabs and control characters go too. The cast to
// uint8_t keeps bytes from 0x80 up as text rather than letting them count as negative. Example: "
// \tPelk.DAT " gives "Pelk.DAT".
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= 0x20) ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= 0x20) --e;
  return s.substr(b, e - b);
}

// Matches "/X:" with X compared case-insensitively; only '?' may stand without a colon. Examples:
// "/d:a.dat" matches 'D', "/D" alone does not, and "/?" matches '?'.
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
  // The default holds until a /D: argument replaces it; main passes an empty programDir, so the
  // default is "Pelk.DAT" as given.
  cl.dataFile = programDir + "Pelk.DAT";
  for (const std::string& arg : args) {
    if (HasOption(arg, 'D')) {
      // substr(3) drops the "/D:" prefix; "/D:" with nothing after it yields an empty name, which
      // OpenOrCreate later refuses.
      cl.dataFile = Trim(arg.substr(3));
      cl.dataGiven = true;
    } else if (HasOption(arg, 'C')) {
      cl.configFile = Trim(arg.substr(3));
    } else if (HasOption(arg, '?')) {
      cl.usage = true;
      // Arguments after /? are not read at all.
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

std::string HelpText(bool german) {
  if (german) {
    return "Aufruf: Pelk [/D:Datendatei] [/C:Konfigurationsdatei] [/?]\n"
           "Adressverwaltung im Textterminal (mindestens 80x25 Zeichen).\n"
           "\n"
           "  /D:Datei     diese Datendatei statt Pelk.DAT benutzen\n"
           "  /C:Datei     diese Konfiguration statt Pelk.CFG benutzen\n"
           "  /?           die Aufrufhilfe im Bildschirm zeigen\n"
           "  -h, --help   diese Hilfe zeigen\n"
           "  --version    die Version zeigen\n"
           "\n"
           "Die Dateien liegen neben den Programmen, wenn deren Ordner Pelk.CFG oder\n"
           "Pelk.DAT enthält und beschreibbar ist, sonst in ~/.config/pelk/Pelk.CFG und\n"
           "~/.local/share/pelk/ ($XDG_CONFIG_HOME, $XDG_DATA_HOME). Mehr: man Pelk\n";
  }
  return "Usage: Pelk [/D:datafile] [/C:configfile] [/?]\n"
         "Address manager for the text terminal (at least 80x25 characters).\n"
         "\n"
         "  /D:file      use this data file instead of Pelk.DAT\n"
         "  /C:file      use this configuration instead of Pelk.CFG\n"
         "  /?           show the usage screen\n"
         "  -h, --help   show this help\n"
         "  --version    show the version\n"
         "\n"
         "The files live beside the programs when their folder holds Pelk.CFG or\n"
         "Pelk.DAT and is writable, otherwise in ~/.config/pelk/Pelk.CFG and\n"
         "~/.local/share/pelk/ ($XDG_CONFIG_HOME, $XDG_DATA_HOME). More: man Pelk\n";
}

std::string VersionText() { return "Pelk 1.80\n"; }

void ShowUsage() {
  // Widens the text window to the whole screen and sets attribute 0x07 before clearing, so the
  // usage text starts at the top left.
  tui::SetTextWindow(1, 1, tui::ScreenCols(), tui::ScreenRows());
  tui::SetTextAttr(0x07);
  tui::ClrScr();
  for (const std::string& line : UsageLines()) tui::WriteLn(line);
  tui::Write(tui::KeyPrompt());
  tui::WaitKey();
}

namespace {

// Opens the file, or creates it empty and owner-only. Only a regular file is a
// data file: a directory, a device or a pipe (which would block the start) is
// refused. On failure *dosError tells why.
bool OpenOrCreate(const std::string& path, int* dosError) {
  *dosError = 2;
  if (path.empty()) return false;
  // O_NONBLOCK keeps the open of a pipe from waiting for a writer; the read-only open never
  // changes an existing file.
  platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // The create runs only when the file is missing. O_EXCL makes it fail rather than truncate a
  // file that appeared in the meantime, and mode 0600 leaves it owner-only.
  if (!fd.Valid() && errno == ENOENT) fd.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd.Valid()) {
    // Creating gives ENOENT only for a missing folder; a directory is refused
    // for writing as DOS refused it.
    *dosError = errno == ENOENT ? 3 : errno == EISDIR ? 5 : platform::DosErrorFromErrno(errno, true);
    return false;
  }
  struct stat st {};
  *dosError = 5;
  return ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool CheckDataFile(std::string& path) {
  int dosError = 0;
  if (OpenOrCreate(path, &dosError)) {
    char full[PATH_MAX];
    // On success realpath resolves relative parts and links; if it fails, path keeps its old value
    // and the check still counts as passed.
    if (::realpath(path.c_str(), full) != nullptr) path = full;
    return true;
  }
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenWindow(5, 7, 75, 17, dialog);
  tui::WriteCentered(2, "Kann Adreßdatei nicht anlegen."_cp, dialog);
  tui::WriteCentered(4, core::ShortenPath(65, path), dialog);
  // Why, in the words of the runtime error report.
  tui::WriteCentered(5, "(" + core::OsErrorText(dosError, tui::English()) + ")", dialog);
  tui::WriteCentered(6, "Programm abgebrochen!"_cp, dialog);
  tui::WriteCentered(8, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
  // Returned only after the key; the dialog has been closed again by then.
  return false;
}

}  // namespace app
