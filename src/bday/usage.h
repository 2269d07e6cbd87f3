// The usage text of Pelkbday ("/?").
#pragma once

#include <string>

namespace bday {

void PrintUsage();

// The -h / --help text (UTF-8, German or English) and the --version line.
std::string HelpText(bool german);
std::string VersionText();

}  // namespace bday
