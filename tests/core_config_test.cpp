// The configuration reader: defaults, every value kind and rule, the prefix
// order of the keywords, line handling, the two windows and the hand-over to
// the toolkit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "platform/cp850.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;
using core::Config;

// Program directory used for every read; the path defaults are built from it, so BACKUPPFAD
// becomes "/pelk/prog/BACKUP/" and MEMO becomes "/pelk/prog/MEMO/".
constexpr const char* kDir = "/pelk/prog/";

// Sets the program directory before DefaultConfig because the path defaults derive from it. It
// then applies text over a fresh default copy, so no row sees another row's values. Lines the
// reader does not take go to the callback; they are collected only when unknown is given and are
// dropped otherwise.
Config Read(const std::string& text, std::vector<std::string>* unknown = nullptr) {
  platform::SetProgramDir(kDir);
  Config c = core::DefaultConfig();
  core::ApplyConfigText(text, c, [&](const std::string& line) {
    if (unknown) unknown->push_back(line);
  });
  return c;
}

// Pins every default one by one. ConfigShipped compares the shipped Pelk.CFG against
// DefaultConfig, so a changed default must change both that file and this list.
TEST(ConfigDefaults, EveryKey) {
  platform::SetProgramDir(kDir);
  const Config c = core::DefaultConfig();
  EXPECT_EQ(c.SCREENSAVER, 60);
  EXPECT_EQ(c.SPRACHE, 0);
  EXPECT_EQ(c.NOWAITMSG, 600);
  EXPECT_EQ(c.MODEMDELAY, 300);
  EXPECT_EQ(c.MODEMTYP, 0);
  EXPECT_EQ(c.MODEMPORT, "COM1");
  EXPECT_EQ(c.MODEMBAUD, 2400);
  EXPECT_EQ(c.BUNDESLAND, 1);
  EXPECT_EQ(c.MODEMREDIALDELAY, 10);
  EXPECT_EQ(c.MODEMRINGTIMEOUT, 60);
  EXPECT_EQ(c.MODEMDIAL1, "ATDT");
  EXPECT_EQ(c.MODEMDIAL2, "");
  EXPECT_EQ(c.MODEMDIAL3, "");
  EXPECT_EQ(c.MODEMINITSTRING, "ATZ");
  EXPECT_EQ(c.MODEMSTRING, "");
  EXPECT_EQ(c.MODEMHANGUP, "ATH0");
  EXPECT_EQ(c.EDITOR, "vi");
  // Group names use indices 1 to 10: 1 to 9 are "Gruppe1" to "Gruppe9" and 10 holds the label for
  // all groups; index 0 is not checked.
  for (int g = 1; g <= 9; ++g) EXPECT_EQ(c.GRUPPENNAME[size_t(g)], "Gruppe" + std::to_string(g));
  EXPECT_EQ(c.GRUPPENNAME[10], "Alle Gruppen");
  // Shell commands use indices 1 to 9, and all stay empty until a SHELLn line sets one.
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(c.SHELL[size_t(s)], "");
  EXPECT_EQ(c.FILENODEDAT, "");
  EXPECT_EQ(c.FILESYSOPINDEX, "");
  EXPECT_EQ(c.FILENODEINDEX, "");
  EXPECT_EQ(c.BACKUPNUM, 10);
  EXPECT_EQ(c.USEESC, 0);
  EXPECT_EQ(c.BACKUPPFAD, "/pelk/prog/BACKUP/");
  EXPECT_EQ(c.EXPORTPFAD, "/pelk/prog/EXPORT/");
  EXPECT_EQ(c.NUMLOCK, 1);
  EXPECT_EQ(c.USER0, "Notiz");
  EXPECT_EQ(c.USER1, "User1");
  EXPECT_EQ(c.USER2, "User2");
  EXPECT_EQ(c.DRUCKERPELKP, 21);
  EXPECT_EQ(c.DRUCKERCODELISTE, "");
  EXPECT_FALSE(c.DRUCKERNOUMLAUT);
  // The separators are one-byte strings, not text: a field separator byte, and a carriage return
  // between records.
  EXPECT_EQ(c.ASCIIFELDTRENNUNG, std::string(1, char(0xFA)));
  EXPECT_EQ(c.ASCIISATZTRENNUNG, std::string(1, char(0x0D)));
  EXPECT_EQ(c.ADRESSDATEI, "MyPLK.TXT");
  EXPECT_EQ(c.MEMO, "/pelk/prog/MEMO/");
  EXPECT_EQ(c.TAGE, 3);
  EXPECT_TRUE(c.LOGACTIONS);
  EXPECT_FALSE(c.SOFORTSICHERN);
  EXPECT_TRUE(c.GROSSBUCHSTABE);
  EXPECT_TRUE(c.KEEPDELADR);
  EXPECT_EQ(c.LPT, "1");
  EXPECT_EQ(c.SEARCHSTR, 0);
  // Eight colour bytes; the COLOR rows below overwrite them position by position.
  EXPECT_EQ(c.COLOR, (std::array<uint8_t, 8>{31, 30, 15, 63, 28, 62, 26, 95}));
  EXPECT_EQ(c.MSGADRESSE, "");
  EXPECT_EQ(c.MSGNETMAILPFAD, "");
  EXPECT_EQ(c.MSGANREDE, "Hallo");
  EXPECT_EQ(c.MSGMFG, "Ciao ...");
  EXPECT_EQ(c.MSGNETMAILTYP, 2);
  EXPECT_TRUE(c.SOUND);
  EXPECT_FALSE(c.FIRLEFANZ);
  EXPECT_EQ(c.CALLERIDPFAD, "");
  EXPECT_FALSE(c.CALLERIDVORDERGRUND);
  EXPECT_FALSE(c.CALLERIDJUMP);
  EXPECT_EQ(c.CALLERIDEXPORTPREFIX, "");
  EXPECT_EQ(c.CALLERIDVORWAHL, "");
}

// LoadDefaults replaces the global TheConfig, so the SPRACHE set just before is back at 0. It also
// names the configuration file after the program directory.
TEST(ConfigDefaults, LoadDefaultsSetsTheFileBesideTheProgram) {
  platform::SetProgramDir(kDir);
  core::TheConfig().SPRACHE = 1;
  core::LoadDefaults();
  EXPECT_EQ(core::TheConfig().SPRACHE, 0);
  EXPECT_EQ(core::ConfigFileName, "/pelk/prog/Pelk.CFG");

  // The configuration chosen at start, which need not sit beside the data.
  platform::SetConfigFilePath("/home/ute/.config/pelk/Pelk.CFG");
  // Once a configuration path is chosen, the file name follows it, while path defaults such as
  // MEMO still come from the program directory.
  core::LoadDefaults();
  EXPECT_EQ(core::ConfigFileName, "/home/ute/.config/pelk/Pelk.CFG");
  EXPECT_EQ(core::TheConfig().MEMO, "/pelk/prog/MEMO/");
  // Setting the program directory again and reloading brings the file name back beside the
  // program, so later tests see it there.
  platform::SetProgramDir(kDir);
  core::LoadDefaults();
  EXPECT_EQ(core::ConfigFileName, "/pelk/prog/Pelk.CFG");
}

// One table row: name labels failures through SCOPED_TRACE, text is the whole configuration read
// over the defaults, and check asserts on the resulting Config.
struct Case {
  const char* name;
  std::string text;
  std::function<void(const Config&)> check;
};

// One row per rule: integer kinds, ranges, yes/no, texts, code lists, paths.
const std::vector<Case>& Cases() {
  // A function-local static builds the table once, on first use. Many rows set a good value first
  // and a bad one after it. This tells apart rules that keep the earlier value
  // (MODEMREDIALDELAY=20 then x stays 20) from rules that fall back to the default or 0
  // (MODEMDELAY=5 then x gives 300; SPRACHE=1 then 2 gives 0). Integers accept + or -, hex with $
  // and a ; comment, except where a row shows the comment rejected (MODEMBAUD, BUNDESLAND). Some
  // keys clamp: MODEMREDIALDELAY 5000 gives 999, TAGE 400 gives 255 and -5 gives 0.
  static const std::vector<Case> cases = {
      // integers: sign, hex, leading blanks, garbage, cut comments
      {"sprache lower case with blanks", "sprache = 1\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 1); }},
      {"sprache 2", "SPRACHE=1\nSPRACHE=2\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 0); }},
      {"sprache -1", "SPRACHE=1\nSPRACHE=-1\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 0); }},
      {"sprache with comment", "SPRACHE=1 ; englisch\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 1); }},
      {"sprache hex", "SPRACHE=$1\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 1); }},
      {"sprache without equals", "SPRACHE=1\nSPRACHE 1\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 0); }},
      {"sprache garbage after number", "SPRACHE=1x\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 0); }},
      {"screensaver invalid", "SCREENSAVER=abc\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, 60); }},
      {"screensaver hex", "SCREENSAVER=$1f\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, 31); }},
      {"screensaver negative", "SCREENSAVER=-5\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, -5); }},
      {"screensaver plus", "SCREENSAVER=+120 ; zwei Minuten\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, 120); }},
      {"screensaver overflow", "SCREENSAVER=99999999999\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, 60); }},
      {"screensaver sign only", "SCREENSAVER=-\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, 60); }},
      {"screensaver hex too long", "SCREENSAVER=$123456789\n", [](const Config& c) { EXPECT_EQ(c.SCREENSAVER, 60); }},
      {"nowaitmsg 3000", "NOWAITMSG=3000\n", [](const Config& c) { EXPECT_EQ(c.NOWAITMSG, 3000); }},
      {"nowaitmsg 3001", "NOWAITMSG=3001\n", [](const Config& c) { EXPECT_EQ(c.NOWAITMSG, 600); }},
      {"nowaitmsg invalid", "NOWAITMSG=0,5\n", [](const Config& c) { EXPECT_EQ(c.NOWAITMSG, 600); }},
      {"nowaitmsg negative is no pause", "NOWAITMSG=-100\n", [](const Config& c) { EXPECT_EQ(c.NOWAITMSG, 0); }},
      {"modemdelay invalid", "MODEMDELAY=5\nMODEMDELAY=x\n", [](const Config& c) { EXPECT_EQ(c.MODEMDELAY, 300); }},
      {"modemtyp 8 bits", "MODEMTYP=300\n", [](const Config& c) { EXPECT_EQ(c.MODEMTYP, 44); }},
      {"modemtyp invalid", "MODEMTYP=7\nMODEMTYP=?\n", [](const Config& c) { EXPECT_EQ(c.MODEMTYP, 0); }},
      {"modembaud 9600", "MODEMBAUD=9600\n", [](const Config& c) { EXPECT_EQ(c.MODEMBAUD, 9600); }},
      {"modembaud comment rejected", "MODEMBAUD=9600 ; schnell\n", [](const Config& c) { EXPECT_EQ(c.MODEMBAUD, 2400); }},
      {"modembaud other keeps", "MODEMBAUD=14400\nMODEMBAUD=1200\n", [](const Config& c) { EXPECT_EQ(c.MODEMBAUD, 14400); }},
      {"bundesland 16", "BUNDESLAND=16\n", [](const Config& c) { EXPECT_EQ(c.BUNDESLAND, 16); }},
      {"bundesland 17", "BUNDESLAND=17\n", [](const Config& c) { EXPECT_EQ(c.BUNDESLAND, 1); }},
      {"bundesland comment rejected", "BUNDESLAND=5 ; Hessen\n", [](const Config& c) { EXPECT_EQ(c.BUNDESLAND, 1); }},
      {"redial capped", "MODEMREDIALDELAY=5000\n", [](const Config& c) { EXPECT_EQ(c.MODEMREDIALDELAY, 999); }},
      {"redial invalid keeps", "MODEMREDIALDELAY=20\nMODEMREDIALDELAY=x\n", [](const Config& c) { EXPECT_EQ(c.MODEMREDIALDELAY, 20); }},
      {"ring timeout", "MODEMRINGTIMEOUT=-3\nMODEMRINGTIMEOUT=zz\n", [](const Config& c) { EXPECT_EQ(c.MODEMRINGTIMEOUT, -3); }},
      {"backupnum 25 keeps", "BACKUPNUM=25\n", [](const Config& c) { EXPECT_EQ(c.BACKUPNUM, 10); }},
      {"backupnum 0", "BACKUPNUM=0\n", [](const Config& c) { EXPECT_EQ(c.BACKUPNUM, 0); }},
      {"backupnum 20", "BACKUPNUM=20 ; viele\n", [](const Config& c) { EXPECT_EQ(c.BACKUPNUM, 20); }},
      {"backupnum invalid reads 0", "BACKUPNUM=viele\n", [](const Config& c) { EXPECT_EQ(c.BACKUPNUM, 0); }},
      {"useesc", "USEESC=1\nUSEESC=2\n", [](const Config& c) { EXPECT_EQ(c.USEESC, 1); }},
      {"numlock", "NUMLOCK=2\nNUMLOCK=3\n", [](const Config& c) { EXPECT_EQ(c.NUMLOCK, 2); }},
      {"tage 400", "TAGE=400\n", [](const Config& c) { EXPECT_EQ(c.TAGE, 255); }},
      {"tage -5", "TAGE=-5\n", [](const Config& c) { EXPECT_EQ(c.TAGE, 0); }},
      {"tage invalid keeps", "TAGE=7\nTAGE=sieben\n", [](const Config& c) { EXPECT_EQ(c.TAGE, 7); }},
      {"searchstr 1", "SEARCHSTR=1\n", [](const Config& c) { EXPECT_EQ(c.SEARCHSTR, 1); }},
      {"searchstr 2", "SEARCHSTR=1\nSEARCHSTR=2\n", [](const Config& c) { EXPECT_EQ(c.SEARCHSTR, 0); }},
      {"searchstr -1", "SEARCHSTR=1\nSEARCHSTR=-1\n", [](const Config& c) { EXPECT_EQ(c.SEARCHSTR, 0); }},
      {"druckerpelkp", "DRUCKERPELKP=40\n", [](const Config& c) { EXPECT_EQ(c.DRUCKERPELKP, 40); }},
      {"druckerpelkp invalid keeps", "DRUCKERPELKP=40\nDRUCKERPELKP=x\n", [](const Config& c) { EXPECT_EQ(c.DRUCKERPELKP, 40); }},
      {"druckerpelkp 0 gives 21", "DRUCKERPELKP=40\nDRUCKERPELKP=0\n", [](const Config& c) { EXPECT_EQ(c.DRUCKERPELKP, 21); }},
      {"druckerpelkp negative gives 21", "DRUCKERPELKP=-4\n", [](const Config& c) { EXPECT_EQ(c.DRUCKERPELKP, 21); }},
      // yes/no
      {"sound JA anywhere", "SOUND=bitte ja\n", [](const Config& c) { EXPECT_TRUE(c.SOUND); }},
      {"sound nein", "SOUND=nein\n", [](const Config& c) { EXPECT_FALSE(c.SOUND); }},
      {"sound JA only in comment", "SOUND=nein ; ja\n", [](const Config& c) { EXPECT_FALSE(c.SOUND); }},
      {"firlefanz", "FIRLEFANZ=naja\n", [](const Config& c) { EXPECT_TRUE(c.FIRLEFANZ); }},
      {"logactions comment kept", "LOGACTIONS=ja ; immer\n", [](const Config& c) { EXPECT_TRUE(c.LOGACTIONS); }},
      {"logactions must begin with JA", "LOGACTIONS=NEIN JA\n", [](const Config& c) { EXPECT_FALSE(c.LOGACTIONS); }},
      {"sofortsichern", "SOFORTSICHERN=Jawohl\n", [](const Config& c) { EXPECT_TRUE(c.SOFORTSICHERN); }},
      {"grossbuchstabe", "GROSSBUCHSTABE=0\n", [](const Config& c) { EXPECT_FALSE(c.GROSSBUCHSTABE); }},
      {"keepdeladr", "KEEPDELADR=no\n", [](const Config& c) { EXPECT_FALSE(c.KEEPDELADR); }},
      {"druckernoumlaut", "DRUCKERNOUMLAUT=JA\n", [](const Config& c) { EXPECT_TRUE(c.DRUCKERNOUMLAUT); }},
      {"callerid flags", "CALLERIDVORDERGRUND=ja\nCALLERIDJUMP=ja\n",
       [](const Config& c) {
         // Yes/no values are read after the ; comment is cut. SOUND and FIRLEFANZ turn on when JA
         // appears anywhere ("bitte ja", "naja"), LOGACTIONS only when the value begins with it.
         // Values such as "0", "no" or "nein" turn the flag off.
         EXPECT_TRUE(c.CALLERIDVORDERGRUND);
         EXPECT_TRUE(c.CALLERIDJUMP);
       }},
      // texts from the key line are upper-cased; "not cut" keeps the comment
      {"modemport not cut", "MODEMPORT=com2 ; zweiter\n", [](const Config& c) { EXPECT_EQ(c.MODEMPORT, "COM2 ; ZWEITER"); }},
      {"modemdial cut", "modemdial2=atdp ; Puls  \n", [](const Config& c) { EXPECT_EQ(c.MODEMDIAL2, "ATDP"); }},
      {"modem strings", "MODEMINITSTRING=at&f\nMODEMSTRING=x\nMODEMHANGUP=+++\nMODEMDIAL3=9\n",
       [](const Config& c) {
         // Modem texts are stored upper-cased: "at&f" becomes "AT&F", while characters without
         // case, such as "+++" and "9", pass unchanged.
         EXPECT_EQ(c.MODEMINITSTRING, "AT&F");
         EXPECT_EQ(c.MODEMSTRING, "X");
         EXPECT_EQ(c.MODEMHANGUP, "+++");
         EXPECT_EQ(c.MODEMDIAL3, "9");
       }},
      {"modemdial cut to 50", "MODEMDIAL1=" + std::string(60, 'x') + "\n",
       [](const Config& c) { EXPECT_EQ(c.MODEMDIAL1, std::string(50, 'X')); }},
      {"lpt first character", "LPT=2nd\n", [](const Config& c) { EXPECT_EQ(c.LPT, "2"); }},
      {"callerid prefix not cut", "CALLERIDEXPORTPREFIX=0049;abcdef\nCALLERIDVORWAHL=06151\n",
       [](const Config& c) {
         // CALLERIDEXPORTPREFIX keeps the ; as part of its value and is cut to ten characters:
         // "0049;abcdef" has eleven, so it becomes "0049;ABCDE".
         EXPECT_EQ(c.CALLERIDEXPORTPREFIX, "0049;ABCDE");
         EXPECT_EQ(c.CALLERIDVORWAHL, "06151");
       }},
      // case kept
      {"user0 padded", "USER0=abc\n", [](const Config& c) { EXPECT_EQ(c.USER0, "abc    "); }},
      {"user1 cut", "USER1=Firmenname ; x\n", [](const Config& c) { EXPECT_EQ(c.USER1, "Firmenn"); }},
      {"user2 eight letters", "USER2=Abteilung\n", [](const Config& c) { EXPECT_EQ(c.USER2, "Abteil"); }},
      {"gruppenname", "gruppenname3 = Freunde ; alte\n", [](const Config& c) { EXPECT_EQ(c.GRUPPENNAME[3], "Freunde"); }},
      {"gruppenname 0 and letter ignored", "GRUPPENNAME0=Null\nGRUPPENNAMEA=Buchstabe\nGRUPPENNAME=Leer\n",
       [](const Config& c) {
         // Only a digit 1 to 9 after GRUPPENNAME picks a name. The lines with 0, a letter or
         // nothing change no slot, and slot 10 keeps its label.
         for (int g = 1; g <= 9; ++g) EXPECT_EQ(c.GRUPPENNAME[size_t(g)], "Gruppe" + std::to_string(g));
         EXPECT_EQ(c.GRUPPENNAME[10], "Alle Gruppen");
       }},
      {"gruppenname cut to 50", "GRUPPENNAME9=" + std::string(70, 'g') + "\n",
       [](const Config& c) { EXPECT_EQ(c.GRUPPENNAME[9], std::string(50, 'g')); }},
      {"shell", "Shell1=htop -d 5 ; Prozesse\nSHELL9=backup.sh\nSHELL0=nein\nSHELLX=nein\n",
       [](const Config& c) {
         // The keyword matches regardless of case ("Shell1"), and the value keeps its case but
         // loses the comment and the blank before it. SHELL0 and SHELLX set nothing, so slots 2 to
         // 8 stay empty.
         EXPECT_EQ(c.SHELL[1], "htop -d 5");
         EXPECT_EQ(c.SHELL[9], "backup.sh");
         for (int s = 2; s <= 8; ++s) EXPECT_EQ(c.SHELL[size_t(s)], "");
       }},
      {"msg texts", "MSGADRESSE=Max ; x\nMSGANREDE=Moin\nMSGMFG=Tschüss\nMSGNETMAILPFAD=/var/Mail\n"_cp.data(),
       [](const Config& c) {
         EXPECT_EQ(c.MSGADRESSE, "Max");
         EXPECT_EQ(c.MSGANREDE, "Moin");
         // The input was converted with _cp, so the comparison is on code page 850 bytes: the
         // non-ASCII letter passes through unchanged and keeps its case.
         EXPECT_EQ(c.MSGMFG, std::string("Tschüss"_cp));
         EXPECT_EQ(c.MSGNETMAILPFAD, "/var/Mail");
       }},
      {"msgnetmailtyp MSG", "MSGNETMAILTYP=MSG\n", [](const Config& c) { EXPECT_EQ(c.MSGNETMAILTYP, 1); }},
      {"msgnetmailtyp lower case", "MSGNETMAILTYP=msg\n", [](const Config& c) { EXPECT_EQ(c.MSGNETMAILTYP, 2); }},
      {"filenode texts", "FILENODEDAT=/fido/NodeList\nFILESYSOPINDEX=Sysop.Idx\nFILENODEINDEX=Node.Idx ; x\n",
       [](const Config& c) {
         // File names keep their case; only FILENODEINDEX carries a comment, and it is cut
         // together with the blank before it.
         EXPECT_EQ(c.FILENODEDAT, "/fido/NodeList");
         EXPECT_EQ(c.FILESYSOPINDEX, "Sysop.Idx");
         EXPECT_EQ(c.FILENODEINDEX, "Node.Idx");
       }},
      // file and directory names keep their case; directories get their '/'
      {"exportpfad lower case without slash", "exportpfad = /home/anna/Export ; hier\n",
       [](const Config& c) { EXPECT_EQ(c.EXPORTPFAD, "/home/anna/Export/"); }},
      {"backuppfad with slash", "BACKUPPFAD=/srv/Sicherung/\n", [](const Config& c) { EXPECT_EQ(c.BACKUPPFAD, "/srv/Sicherung/"); }},
      {"empty path is the root", "EXPORTPFAD=\n", [](const Config& c) { EXPECT_EQ(c.EXPORTPFAD, "/"); }},
      {"long path keeps its slash", "BACKUPPFAD=/" + std::string(240, 'b') + "\n",
       [](const Config& c) {
         // One slash and 240 letters make 241 characters; the reader adds the closing '/' and the
         // result stays within 255.
         EXPECT_LE(c.BACKUPPFAD.size(), 255u);
         EXPECT_EQ(c.BACKUPPFAD.back(), '/');
       }},
      {"memo without slash", "MEMO=/data/Memos\n", [](const Config& c) { EXPECT_EQ(c.MEMO, "/data/Memos"); }},
      {"memo empty gives default", "MEMO=/x\nMEMO= ; nichts\n", [](const Config& c) { EXPECT_EQ(c.MEMO, "/pelk/prog/MEMO/"); }},
      {"editor keeps case", "EDITOR = /usr/bin/Nano ; Editor\n", [](const Config& c) { EXPECT_EQ(c.EDITOR, "/usr/bin/Nano"); }},
      {"adressdatei keeps case", "ADRESSDATEI=Meine.txt\n", [](const Config& c) { EXPECT_EQ(c.ADRESSDATEI, "Meine.txt"); }},
      {"calleridpfad keeps case", "CALLERIDPFAD=/tel/CallerID.txt ; x\n",
       [](const Config& c) { EXPECT_EQ(c.CALLERIDPFAD, "/tel/CallerID.txt"); }},
      // code lists
      {"separator #59", "ASCIIFELDTRENNUNG=#59\n", [](const Config& c) { EXPECT_EQ(c.ASCIIFELDTRENNUNG, ";"); }},
      {"separator bare semicolon", "ASCIIFELDTRENNUNG=;\n", [](const Config& c) { EXPECT_EQ(c.ASCIIFELDTRENNUNG, ""); }},
      {"separator two codes", "ASCIISATZTRENNUNG=#13 #10\n", [](const Config& c) { EXPECT_EQ(c.ASCIISATZTRENNUNG, "\r\n"); }},
      {"code list drops the rest", "DRUCKERCODELISTE=#27 x #64#300 # ab #7\n",
       [](const Config& c) { EXPECT_EQ(c.DRUCKERCODELISTE, std::string("\x1B@,\x07", 4)); }},
      {"code list cut", "ASCIIFELDTRENNUNG=#65 #65 #65 #65 #65 #65 #65 #65 #65 #65 #65 #65\n",
       [](const Config& c) { EXPECT_EQ(c.ASCIIFELDTRENNUNG, std::string(10, 'A')); }},
      {"code list zero byte", "DRUCKERCODELISTE=#0 #256\n", [](const Config& c) { EXPECT_EQ(c.DRUCKERCODELISTE, std::string(2, '\0')); }},
      // COLOR
      {"color with gap", "COLOR=31, ,15\n",
       [](const Config& c) { EXPECT_EQ(c.COLOR, (std::array<uint8_t, 8>{31, 30, 15, 63, 28, 62, 26, 95})); }},
      {"color empty entry", "COLOR=1,,3\n",
       [](const Config& c) { EXPECT_EQ(c.COLOR, (std::array<uint8_t, 8>{1, 30, 3, 63, 28, 62, 26, 95})); }},
      {"color nine values, modulo 256", "COLOR=$4F,-1,300,1,2,3,4,5,6 ; bunt\n",
       [](const Config& c) { EXPECT_EQ(c.COLOR, (std::array<uint8_t, 8>{0x4F, 255, 44, 1, 2, 3, 4, 5})); }},
      {"colors prefix", "COLORS=7\n",
       [](const Config& c) { EXPECT_EQ(c.COLOR, (std::array<uint8_t, 8>{7, 30, 15, 63, 28, 62, 26, 95})); }},
      // prefix test: extended words match the first keyword they begin with
      {"memos prefix", "MEMOS=/m\n", [](const Config& c) { EXPECT_EQ(c.MEMO, "/m"); }},
      {"modemdial10 is modemdial1", "MODEMDIAL10=atd0\n", [](const Config& c) {
         // MODEMDIAL10 is read as MODEMDIAL1, the first keyword it begins with, so the value lands
         // there upper-cased and MODEMDIAL2 stays empty. COLORS and MEMOS above are matched the
         // same way.
         EXPECT_EQ(c.MODEMDIAL1, "ATD0");
         EXPECT_EQ(c.MODEMDIAL2, "");
       }},
      {"keyword needs nothing after it", "SPRACHE1\n", [](const Config& c) { EXPECT_EQ(c.SPRACHE, 0); }},
      {"last line wins", "TAGE=10\nTAGE=20\n", [](const Config& c) { EXPECT_EQ(c.TAGE, 20); }},
      {"umlaut key upper-cased", "wählen=x\nSPRACHE=1\n"_cp.data(), [](const Config& c) { EXPECT_EQ(c.SPRACHE, 1); }},
  };
  // Other rules the table pins: MODEMTYP keeps the low 8 bits, so 300 reads as 300 - 256 = 44.
  // BACKUPNUM takes 0 to 20, leaves 10 for 25 and reads non-numeric text as 0. DRUCKERPELKP of 0
  // or below gives 21. NOWAITMSG above 3000 falls back to 600, while a negative value becomes 0.
  return cases;
}

// Every row reads through Read into its own Config, and SCOPED_TRACE puts the row name on any
// failure. The unknown lines are collected but not checked here; the next test covers them.
TEST(ConfigValues, EveryKindAndRule) {
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> unknown;
    Config c = Read(k.text, &unknown);
    k.check(c);
  }
}

// Leading blanks are dropped and the rest is upper-cased before reporting. Comment lines starting
// with ;, blank lines and empty lines are not reported, and "= 5", with no keyword, is reported as
// it stands. Reading goes on past each one, so SPRACHE=1 still applies.
TEST(ConfigValues, UnknownLinesAreReportedUpperCasedAndReadingGoesOn) {
  std::vector<std::string> unknown;
  Config c = Read("  foo = bar\n; Kommentar\n   \n\nwählen=ja\nSPRACHE=1\n= 5\n"_cp.data(), &unknown);
  ASSERT_EQ(unknown.size(), 3u);
  EXPECT_EQ(unknown[0], "FOO = BAR");
  // The umlaut is upper-cased within code page 850, so the expected text is converted the same
  // way.
  EXPECT_EQ(unknown[1], std::string("WÄHLEN=JA"_cp));
  EXPECT_EQ(unknown[2], "= 5");
  EXPECT_EQ(c.SPRACHE, 1);
}

TEST(ConfigLines, EndsLongLinesZeroBytesAndCtrlZ) {
  // CR LF, bare CR and a missing final line end.
  Config c = Read("SPRACHE=1\r\nTAGE=9\rBACKUPNUM=4");
  EXPECT_EQ(c.SPRACHE, 1);
  EXPECT_EQ(c.TAGE, 9);
  EXPECT_EQ(c.BACKUPNUM, 4);

  // A line of 300 characters is cut at 255; its rest does not become a line.
  std::vector<std::string> unknown;
  // "MSGNETMAILPFAD=" is 15 characters, so the cut at 255 leaves 240 letters p. The other 45 p and
  // "SPRACHE=1" are dropped, not read as a further line.
  c = Read("MSGNETMAILPFAD=" + std::string(285, 'p') + "SPRACHE=1\nTAGE=8\n", &unknown);
  EXPECT_EQ(c.MSGNETMAILPFAD, std::string(240, 'p'));
  EXPECT_EQ(c.SPRACHE, 0);
  EXPECT_EQ(c.TAGE, 8);
  EXPECT_TRUE(unknown.empty());

  // A zero byte is a character like any other.
  c = Read(std::string("SPRACHE=1\0\nTAGE=5\n", 18), &unknown);
  // The string is given 18 bytes so the zero byte after "1" is kept. That value is then garbage
  // like "1x", so SPRACHE stays 0 while the next line still reads.
  EXPECT_EQ(c.SPRACHE, 0);
  EXPECT_EQ(c.TAGE, 5);

  // Ctrl-Z ends the file as in old text files.
  unknown.clear();
  // Everything after the Ctrl-Z byte is skipped, so TAGE=7 never applies and JUNK is not reported.
  c = Read("TAGE=6\n\x1A\nTAGE=7\nJUNK\n", &unknown);
  EXPECT_EQ(c.TAGE, 6);
  EXPECT_TRUE(unknown.empty());
}

// Needs PELK_SOURCE pointing at the source tree; the file is read in binary, so its bytes are
// compared exactly as shipped, code page included.
TEST(ConfigShipped, ShippedFileHoldsTheDefaultsWithoutErrors) {
  const char* src = std::getenv("PELK_SOURCE");
  ASSERT_NE(src, nullptr);
  std::ifstream in(std::string(src) + "/src/core/Pelk.CFG", std::ios::binary);
  ASSERT_TRUE(in);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Code page 850, not UTF-8: "ü" is the single byte 0x81.
  EXPECT_NE(bytes.find(std::string("für"_cp)), std::string::npos);
  EXPECT_EQ(bytes.find("\xC3\xBC"), std::string::npos);

  std::vector<std::string> unknown;
  // The shipped file must hold no line the reader rejects, and reading it over the defaults must
  // change nothing; the first unknown line is printed on failure.
  Config c = Read(bytes, &unknown);
  EXPECT_TRUE(unknown.empty()) << (unknown.empty() ? "" : unknown.front());
  // Every field, the unpadded user labels included.
  EXPECT_TRUE(c == core::DefaultConfig()) << "a key of the shipped file is not at its default";
}

// Checks that man/Pelk.CFG.5 names each key of the shipped file, commented-out examples included,
// by a plain substring search.
TEST(ConfigShipped, ManualNamesEveryKeyOfTheShippedFile) {
  const char* src = std::getenv("PELK_SOURCE");
  ASSERT_NE(src, nullptr);
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string manual = slurp(std::string(src) + "/man/Pelk.CFG.5");
  ASSERT_FALSE(manual.empty());
  std::istringstream lines(slurp(std::string(src) + "/src/core/Pelk.CFG"));
  int keys = 0;
  for (std::string line; std::getline(lines, line);) {
    // Entries, and the ones commented out to show them (";USER0=Notiz").
    size_t eq = line.find('=');
    // from is 1 when the line starts with ';', so the key is taken after that sign.
    size_t from = line.rfind(';', 0) == 0 ? 1 : 0;
    // Lines without = or with nothing before it hold no key.
    if (eq == std::string::npos || eq <= from) continue;
    std::string key = line.substr(from, eq - from);
    // Keys are upper-case letters and digits only; anything else, such as prose holding an =, is
    // skipped and not counted.
    if (key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) continue;
    ++keys;
    // Numbered keys of 1 to 9 are documented as a range (GRUPPENNAME1 .. GRUPPENNAME9).
    const std::string stem = key.substr(0, key.size() - 1);
    // stem drops the last character, so SHELL4 gives SHELL and is found through the text SHELL1 "
    // .. " SHELL9; other keys must appear literally.
    const bool inRange = key.back() >= '1' && key.back() <= '9' &&
                         manual.find(stem + "1 \" .. \" " + stem + "9") != std::string::npos;
    EXPECT_TRUE(inRange || manual.find(key) != std::string::npos) << key << " is missing from man/Pelk.CFG.5";
  }
  // A floor on the count keeps a parser that skipped every line from passing unnoticed.
  EXPECT_GE(keys, 70);
}

// Needs PELK_SOURCE and PELK_BIN; the installed copy under ../share/pelk, relative to PELK_BIN,
// must equal the source template byte for byte.
TEST(ConfigShipped, BuildKeepsItAsTheTemplateApartFromThePrograms) {
  const char* src = std::getenv("PELK_SOURCE");
  const char* bin = std::getenv("PELK_BIN");
  ASSERT_NE(src, nullptr);
  ASSERT_NE(bin, nullptr);
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string shipped = slurp(std::string(src) + "/src/core/Pelk.CFG");
  ASSERT_FALSE(shipped.empty());
  // Where an installation has it and where the programs look for it.
  EXPECT_EQ(slurp(std::string(bin) + "/../share/pelk/Pelk.CFG"), shipped);
}

}  // namespace
