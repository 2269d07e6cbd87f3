// The folder of a run's files, with a trailing '/': the data file, the
// journal, the log, the lock and the default directories. It is the folder of
// the executable until SetUpFilePlaces (platform/file_places.h) has chosen
// where the files live.
#pragma once

#include <string>

namespace platform {

const std::string& ProgramDir();
// Full path of the running executable, "" where the system does not say.
std::string ExecutablePath();
// Folder of the running executable, with a trailing '/'.
std::string ExecutableDir();
// Tests point the program at a directory of their own; an empty dir goes back
// to the directory of the executable. The configuration goes back to
// ProgramDir() + "Pelk.CFG".
void SetProgramDir(std::string dir);

// The configuration file of the run: ProgramDir() + "Pelk.CFG" unless
// SetConfigFilePath named another.
std::string ConfigFilePath();
void SetConfigFilePath(std::string path);

}  // namespace platform
