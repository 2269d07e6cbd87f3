// Pelkup's -h / --help text, its --version line, and which folder it converts.
#pragma once

#include <string>

namespace convert {

std::string HelpText(bool german);  // UTF-8
std::string VersionText();

// The folder of the files to convert ("" = current, else ends with '/'): the
// current one when it holds a Pelk.DAT, as it always was, else the data
// folder of the places chosen at start.
std::string ConvertFolder(bool currentDirHoldsData, const std::string& placesDataDir);

}  // namespace convert
