// All settings of a run: built-in defaults, then Pelk.CFG read once at start.
// Field names are the configuration keys. Text fields hold code page 850.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace core {

struct Config {
  int SCREENSAVER = 60;        // seconds; 0 or less: no screen saver
  int SPRACHE = 0;             // 0 German, 1 English
  int NOWAITMSG = 600;         // milliseconds a notice stays
  int MODEMDELAY = 300;
  uint8_t MODEMTYP = 0;
  std::string MODEMPORT = "COM1";
  int MODEMBAUD = 2400;
  int BUNDESLAND = 1;          // 1..16
  int MODEMREDIALDELAY = 10;
  int MODEMRINGTIMEOUT = 60;
  std::string MODEMDIAL1 = "ATDT";
  std::string MODEMDIAL2;
  std::string MODEMDIAL3;
  std::string MODEMINITSTRING = "ATZ";
  std::string MODEMSTRING;
  std::string MODEMHANGUP = "ATH0";
  std::string EDITOR = "vi";   // program that edits memo files (name or path)
  // Group names by group number: [1]..[9] settable, [10] "Alle Gruppen", [0] unused.
  std::array<std::string, 11> GRUPPENNAME{};
  // Shell-menu entries by number: [1]..[9], [0] unused.
  std::array<std::string, 10> SHELL{};
  std::string FILENODEDAT;
  std::string FILESYSOPINDEX;
  std::string FILENODEINDEX;
  int BACKUPNUM = 10;          // 0..20; 0 means no backups
  int USEESC = 0;              // 0 or 1
  std::string BACKUPPFAD;      // directory, ends with '/'; default ProgramDir + "BACKUP/"
  std::string EXPORTPFAD;      // directory, ends with '/'; default ProgramDir + "EXPORT/"
  int NUMLOCK = 1;             // 0..2
  std::string USER0 = "Notiz"; // labels of the user fields (7, 7, 6 characters when set)
  std::string USER1 = "User1";
  std::string USER2 = "User2";
  int DRUCKERPELKP = 21;       // addresses per printed page, at least 1
  std::string DRUCKERCODELISTE;
  bool DRUCKERNOUMLAUT = false;
  std::string ASCIIFELDTRENNUNG = std::string(1, char(0xFA));
  std::string ASCIISATZTRENNUNG = std::string(1, char(0x0D));
  std::string ADRESSDATEI = "MyPLK.TXT";
  std::string MEMO;            // memo directory as written; default ProgramDir + "MEMO/"
  int TAGE = 3;                // 0..255
  bool LOGACTIONS = true;
  bool SOFORTSICHERN = false;
  bool GROSSBUCHSTABE = true;
  bool KEEPDELADR = true;
  std::string LPT = "1";
  int SEARCHSTR = 0;           // 0 or 1
  std::array<uint8_t, 8> COLOR = {31, 30, 15, 63, 28, 62, 26, 95};
  std::string MSGADRESSE;
  std::string MSGNETMAILPFAD;
  std::string MSGANREDE = "Hallo";
  std::string MSGMFG = "Ciao ...";
  int MSGNETMAILTYP = 2;
  bool SOUND = true;
  bool FIRLEFANZ = false;
  std::string CALLERIDPFAD;
  bool CALLERIDVORDERGRUND = false;
  bool CALLERIDJUMP = false;
  std::string CALLERIDEXPORTPREFIX;
  std::string CALLERIDVORWAHL;

  bool operator==(const Config&) const = default;
};

// The configuration of this run.
Config& TheConfig();

// Path of the configuration file; LoadDefaults sets the one chosen at start
// (platform::ConfigFilePath), the /C: option replaces it.
extern std::string ConfigFileName;

// A Config holding every default (the directories below ProgramDir).
Config DefaultConfig();
// TheConfig() = DefaultConfig(), ConfigFileName = platform::ConfigFilePath().
void LoadDefaults();
inline void SetConfigDefaults() { LoadDefaults(); }

// Applies the lines of a configuration file's bytes to cfg. Each line whose
// key matches no keyword is handed to onUnknown, upper-cased (may be empty).
void ApplyConfigText(std::string_view bytes, Config& cfg,
                     const std::function<void(const std::string& keyLine)>& onUnknown = {});

// What the reader found wrong, told as it reads (a later line may change
// how the next problem is shown, SOUND for one).
struct ConfigProblems {
  std::function<void(const std::string& fileName)> missing;  // no file, or not readable
  std::function<void(const std::string& fileName, const std::string& keyLine)> unknownKey;
};

// Reads ConfigFileName into TheConfig(); a missing file keeps the defaults.
void ReadConfigFile(const ConfigProblems& problems = {});

// Characters written as "#" + decimal code each (modulo 256), at most n of
// them; everything else in v is dropped. The printer and separator codes.
std::string CodeList(std::string_view v, size_t n);

// Hands the settings to the toolkit after reading: colours (ApplyColors),
// SoundOn, MessageDelay, Language and the key prompt, LogOn.
void ApplyConfigToToolkit();

}  // namespace core
