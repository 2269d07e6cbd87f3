// The command line of Pelk: /D: data file, /C: configuration file, /? usage;
// -h / --help and --version are answered by main before the terminal opens.
// Option letters are case-insensitive; file names keep their case.
#pragma once

#include <string>
#include <vector>

namespace app {

struct CommandLine {
  std::string dataFile;    // ProgramDir + "Pelk.DAT" unless /D: names one
  bool dataGiven = false;  // /D: seen
  std::string configFile;  // empty unless /C: names one
  bool usage = false;      // /? seen: show the usage and end
};

// Reads the arguments (without the program name) from first to last; later
// options override earlier ones, unknown arguments are ignored. Stops at /?.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& programDir);

// The usage text lines, code page 850, as shown on the cleared screen.
std::vector<std::string> UsageLines();

// The -h / --help text (UTF-8, German or English) and the --version line.
std::string HelpText(bool german);
std::string VersionText();

// Clears the screen, writes the usage text and the key prompt by cursor
// output, waits for a key.
void ShowUsage();

// Opens the data file or creates it empty; on success replaces path by its
// full path. When it can be neither opened nor created, shows the message
// window (the file and why), waits for a key and returns false (the caller
// ends with code 0).
bool CheckDataFile(std::string& path);

}  // namespace app
