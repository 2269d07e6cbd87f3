// Pelkcard as a whole: command line, file places, configuration, then one
// command. Output and messages go to the given streams (UTF-8).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace card {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNothingFound = 1;
inline constexpr int kExitError = 2;

int RunPelkcard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace card
