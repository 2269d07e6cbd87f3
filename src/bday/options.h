// The command line of Pelkbday: /W: /S: /L: /D: /T: /?; main answers -h,
// --help and --version before it.
#pragma once

#include <string>
#include <vector>

namespace bday {

struct Options {
  bool wait = true;                 // wait for a key when birthdays were found
  bool melody = true;               // play the tune when there is a birthday today
  std::string semaphore;            // text file of today's birthdays; "" = none
  std::string dataFile = "Pelk.DAT";
  bool dataFileGiven = false;       // /D: seen
  long daysAhead = 0;               // birthdays within this many days count
  std::string programPath;          // for the read-error message
};

struct ParsedCommandLine {
  Options options;
  std::vector<std::string> unknown;  // parameters matching no option, in order
  bool usage = false;                // "/?" seen: print the usage and end
};

// Parameters in order; "/?" stops the reading. Without waiting there is no tune.
ParsedCommandLine ParseOptions(const std::vector<std::string>& args);

// Without /D: a Pelk.DAT in the current directory is read, as it always was;
// otherwise the data file of the places chosen at start.
std::string DefaultDataFile(bool currentDirHoldsData, const std::string& placesDataFile);

// ASCII letters upper-cased, other bytes kept.
std::string UpperAscii(std::string text);

}  // namespace bday
