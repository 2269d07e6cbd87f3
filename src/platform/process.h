// Running external programs (memo editor, shell menu) in our terminal.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Hands the terminal to argv[0] (searched in PATH, no shell; a name ending in
// ".sh" runs through /bin/sh), waits for it and takes the terminal back,
// repainting everything. Returns the exit status (128 + signal number when
// killed by a signal), or -1 when the program cannot be started.
int RunProgram(const std::vector<std::string>& argv);

// True when name is a regular executable file, given as a path or found
// through PATH.
bool IsExecutableProgram(const std::string& name);

// The path RunProgram would run for name, or "" when there is none.
std::string FindProgram(const std::string& name);

}  // namespace platform
