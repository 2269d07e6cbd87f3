// The command line of Pelkcard.
#pragma once

#include <string>
#include <vector>

#include "card/mapping.h"

namespace card {

enum class Command { None, Help, Version, Export, Import, Sync, Query };

struct CommandLine {
  Command command = Command::None;
  std::string dataFile;    // -d / /D:, "" = the usual place
  std::string configFile;  // -c / /C:, "" = the usual place
  Version version = Version::V3;
  int group = 0;           // export -g 1..9
  std::vector<std::string> operands;  // target, files, directory or text
  std::string error;       // why the line cannot be run, "" if it can
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Usage text (UTF-8).
std::string HelpText(bool german);
std::string VersionText();

}  // namespace card
