// The directory of the running program, with a trailing '/': home of the data
// file, the configuration, the journal, the log and the default directories.
#pragma once

#include <string>

namespace platform {

const std::string& ProgramDir();
// Full path of the running executable, "" where the system does not say.
std::string ExecutablePath();
// Tests point the program at a directory of their own; an empty dir goes back
// to the directory of the executable.
void SetProgramDir(std::string dir);

}  // namespace platform
