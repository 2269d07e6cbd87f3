// Any bytes as a configuration file: the settings stay within their rules
// and unknown lines show the token window, which closes again; never a crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/config.h"
#include "screen/config_windows.h"
#include "platform/program_dir.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

platform::VirtualConsole* Setup() {
  static platform::VirtualConsole* con = [] {
    auto c = std::make_unique<platform::VirtualConsole>(80, 25);
    auto* raw = c.get();
    platform::SetConsole(std::move(c));
    platform::SetClock(std::make_unique<platform::FakeClock>());
    tui::InitScreen();
    tui::ApplyColors(tui::kDefaultColors);
    platform::SetProgramDir("/pelk/");
    core::LoadDefaults();
    return raw;
  }();
  return con;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsDirectory(const std::string& s) { return !s.empty() && s.back() == '/' && s.size() <= 255; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::VirtualConsole* con = Setup();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  core::Config c = core::DefaultConfig();
  int windows = 0;
  core::ApplyConfigText(bytes, c, [&](const std::string& line) {
    Check(!line.empty() && line.size() <= 255);
    // A few windows per input are enough to cover every kind of line.
    if (++windows > 3) return;
    con->Type(" ");
    screen::ShowTokenError(core::ConfigFileName, line);
    Check(tui::WindowDepth() == 0);
  });

  Check(c.SPRACHE == 0 || c.SPRACHE == 1);
  Check(c.NOWAITMSG >= 0 && c.NOWAITMSG <= 3000);
  Check(c.BACKUPNUM >= 0 && c.BACKUPNUM <= 20);
  Check(c.USEESC == 0 || c.USEESC == 1);
  Check(c.NUMLOCK >= 0 && c.NUMLOCK <= 2);
  Check(c.TAGE >= 0 && c.TAGE <= 255);
  Check(c.SEARCHSTR == 0 || c.SEARCHSTR == 1);
  Check(c.BUNDESLAND >= 1 && c.BUNDESLAND <= 16);
  Check(c.MODEMREDIALDELAY <= 999);
  Check(c.DRUCKERPELKP >= 1);
  Check(c.MSGNETMAILTYP == 1 || c.MSGNETMAILTYP == 2);
  Check(IsDirectory(c.BACKUPPFAD) && IsDirectory(c.EXPORTPFAD));
  Check(!c.MEMO.empty() && c.MEMO.size() <= 255);
  Check(c.USER0 == "Notiz" || c.USER0.size() == 7);
  Check(c.USER1 == "User1" || c.USER1.size() == 7);
  Check(c.USER2 == "User2" || c.USER2.size() == 6);
  Check(c.ASCIIFELDTRENNUNG.size() <= 10 && c.ASCIISATZTRENNUNG.size() <= 10);
  Check(c.DRUCKERCODELISTE.size() <= 50);
  Check(c.GRUPPENNAME[0].empty() && c.GRUPPENNAME[10] == "Alle Gruppen");
  for (int g = 1; g <= 9; ++g) Check(c.GRUPPENNAME[size_t(g)].size() <= 50 && c.SHELL[size_t(g)].size() <= 50);
  Check(c.SHELL[0].empty());
  Check(c.MODEMPORT.size() <= 50 && c.CALLERIDPFAD.size() <= 50 && c.LPT.size() <= 1);
  Check(c.CALLERIDEXPORTPREFIX.size() <= 10 && c.CALLERIDVORWAHL.size() <= 10);
  Check(c.MSGADRESSE.size() <= 40 && c.MSGANREDE.size() <= 40 && c.MSGMFG.size() <= 40);
  Check(c.EDITOR.size() <= 255 && c.ADRESSDATEI.size() <= 255 && c.MSGNETMAILPFAD.size() <= 255);

  // The missing-file window with the input as a file name of any length.
  if (size > 0 && data[0] % 16 == 0) {
    con->Type(" ");
    screen::ShowConfigMissing(std::string(bytes.substr(0, 300)));
    Check(tui::WindowDepth() == 0);
  }
  return 0;
}
