/*
 * Turns Pelkbday's parameters into Options. Each parameter is upper-cased only to match its
 * prefix, and /D: and /S: keep their value as typed. A later parameter overrides an earlier one.
 */
#include "bday/options.h"

#include <charconv>

namespace bday {

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A days value that is not a number counts as 1.
long DaysValue(const std::string& text) {
  long value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // Examples: "3" gives 3, "-2" gives -2, and both "" and "3x" give 1.
  if (ec != std::errc() || end != last || text.empty()) return 1;
  return value;
}
}  // namespace

std::string DefaultDataFile(bool currentDirHoldsData, const std::string& placesDataFile) {
  return currentDirHoldsData || placesDataFile.empty() ? std::string("Pelk.DAT") : placesDataFile;
}

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

ParsedCommandLine ParseOptions(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& o = result.options;
  for (const std::string& arg : args) {
    const std::string upper = UpperAscii(arg);
    if (StartsWith(upper, "/W:")) {
      // The search covers the whole upper-cased parameter, so "/w:05" turns waiting off while
      // "/W:" and "/W:1" leave it on.
      o.wait = upper.find("/W:0") == std::string::npos;
    } else if (StartsWith(upper, "/L:")) {
      o.melody = upper.find("/L:0") == std::string::npos;
    } else if (StartsWith(upper, "/D:")) {
      o.dataFile = arg.substr(3);
      o.dataFileGiven = true;
    } else if (StartsWith(upper, "/S:")) {
      o.semaphore = arg.substr(3);
    } else if (StartsWith(upper, "/T:")) {
      o.daysAhead = DaysValue(arg.substr(3));
    } else if (StartsWith(upper, "/?")) {
      result.usage = true;
      // Parameters after "/?" are neither applied nor listed as unknown.
      break;
    } else {
      result.unknown.push_back(arg);
    }
  }
  // Applied after the loop, so the order of /W: and /L: does not matter.
  if (!o.wait) o.melody = false;
  return result;
}

}  // namespace bday
