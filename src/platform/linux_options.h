// The Linux habits every program answers beside its own slash options:
// -h / --help and --version.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class LinuxOption { None, Help, Version };

// The first of -h, --help and --version among the arguments; None without one.
LinuxOption FindLinuxOption(const std::vector<std::string>& args);

// Writes text to standard output as it stands (UTF-8); false when that failed.
bool WriteToStdout(const std::string& text);

}  // namespace platform
