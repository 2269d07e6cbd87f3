// The rules every setting keeps whatever the configuration file holds;
// shared by the fuzz targets that read configuration text.
#pragma once

#include <cstdlib>
#include <string>

#include "core/config.h"

namespace fuzzconfig {

// Aborts on a broken rule, so the fuzzer reports it as a crash along with its input.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

// A directory setting must be non-empty, end in '/' and be at most 255 characters.
inline bool IsDirectory(const std::string& s) { return !s.empty() && s.back() == '/' && s.size() <= 255; }

// A line handed to the unknown-line callback.
inline void CheckUnknownLine(const std::string& line) { Check(!line.empty() && line.size() <= 255); }

inline void CheckSettings(const core::Config& c) {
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
  // The field labels keep either their default or a fixed length: 7 characters for USER0 and
  // USER1, 6 for USER2.
  Check(c.USER0 == "Notiz" || c.USER0.size() == 7);
  Check(c.USER1 == "User1" || c.USER1.size() == 7);
  Check(c.USER2 == "User2" || c.USER2.size() == 6);
  Check(c.ASCIIFELDTRENNUNG.size() <= 10 && c.ASCIISATZTRENNUNG.size() <= 10);
  Check(c.DRUCKERCODELISTE.size() <= 50);
  // Group names are 1-based: index 0 stays empty and index 10 is the all-groups entry. Only 1..9
  // come from the file, up to 50 characters each; the same holds for SHELL.
  Check(c.GRUPPENNAME[0].empty() && c.GRUPPENNAME[10] == "Alle Gruppen");
  for (int g = 1; g <= 9; ++g) Check(c.GRUPPENNAME[size_t(g)].size() <= 50 && c.SHELL[size_t(g)].size() <= 50);
  Check(c.SHELL[0].empty());
  Check(c.MODEMPORT.size() <= 50 && c.CALLERIDPFAD.size() <= 50 && c.LPT.size() <= 1);
  Check(c.CALLERIDEXPORTPREFIX.size() <= 10 && c.CALLERIDVORWAHL.size() <= 10);
  Check(c.MSGADRESSE.size() <= 40 && c.MSGANREDE.size() <= 40 && c.MSGMFG.size() <= 40);
  Check(c.EDITOR.size() <= 255 && c.ADRESSDATEI.size() <= 255 && c.MSGNETMAILPFAD.size() <= 255);
}

}  // namespace fuzzconfig
