// Where the files of a run live; the one rule of every program:
// - portable: the programs' own folder holds Pelk.CFG or Pelk.DAT and is
//   writable, so everything stays beside the programs;
// - otherwise the configuration is $XDG_CONFIG_HOME/pelk/Pelk.CFG (default
//   ~/.config/pelk/) and every other file is under $XDG_DATA_HOME/pelk/
//   (default ~/.local/share/pelk/), both folders owner-only.
// /D: and /C: name the data file and the configuration in either mode; a
// relative one is taken from the current directory.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What the rule looks at, as GatherPlaceFacts finds it on the system.
struct PlaceFacts {
  std::string programDir;             // ends with '/'
  bool programDirHoldsFiles = false;  // Pelk.CFG or Pelk.DAT in it
  bool programDirWritable = false;
  std::string home;           // "" when unknown
  std::string xdgConfigHome;  // as set in the environment, "" when unset
  std::string xdgDataHome;
  std::string cwd;  // ends with '/'
};

struct PlaceOptions {
  std::string dataFile;    // /D:, "" when not given
  std::string configFile;  // /C:, "" when not given
};

struct FilePlaces {
  bool portable = false;
  std::string dataDir;  // ends with '/'
  std::string dataFile;
  std::string configFile;
  std::string configDir;  // ends with '/'; the XDG folder, "" in portable mode
  // A missing configuration is written on this start (XDG places, no /C:).
  bool writeConfig = false;
  std::string error;  // why no places could be chosen; "" when they were
};

FilePlaces ChooseFilePlaces(const PlaceFacts& facts, const PlaceOptions& options);
PlaceFacts GatherPlaceFacts();

// The language the locale asks for: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; German for "de...", else English.
bool GermanLocale(const char* lcAll, const char* lcMessages, const char* lang);
bool GermanLocale();  // from the environment

// A first start's configuration: the template with its SPRACHE entry set to
// 0 (German) or 1 (English); a template without one gets the entry added.
std::string FirstStartConfig(std::string_view templ, bool german);

// Every program calls this first: chooses the places, in XDG mode creates the
// folders owner-only (and on a first start Pelk.CFG from the installed
// template), then points ProgramDir() at the data folder and
// ConfigFilePath() at the configuration. Returns "" on success, else one
// line naming the file or folder and the reason.
std::string SetUpFilePlaces(const PlaceOptions& options, FilePlaces* chosen = nullptr);

// Makes every missing level of dir with mode 0700, leaving what exists as it
// is. Returns "" on success, else one line naming the folder and the reason.
std::string MakeOwnerOnlyDirs(const std::string& dir);

// The installed template of Pelk.CFG: <prefix>/share/pelk/Pelk.CFG beside the
// <prefix>/bin of the programs (the build tree has the same layout).
std::string ConfigTemplatePath();

}  // namespace platform
