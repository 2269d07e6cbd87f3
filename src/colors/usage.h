// Pelkcolor's -h / --help text and its --version line.
#pragma once

#include <string>

namespace colors {

// UTF-8; configFile is the Pelk.CFG the COLOR values go into.
std::string HelpText(bool german, const std::string& configFile);
std::string VersionText();

}  // namespace colors
