// Side files of a data file (journal, DELETE.DAT, log, lock): opened without
// following symbolic links, only when they are regular files, and made with
// the data file's read permissions, so that a copy of private addresses stays
// private. The state folder keeps journals when the data file's folder is
// not writable.
#pragma once

#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace platform {

// The data file of this run; side files take their permissions from it.
void SetRunDataFile(const std::string& path);
std::string RunDataFile();

// Mode of a new side file of dataFile: its read bits and the owner's write
// bit; 0600 when dataFile cannot be looked at.
unsigned SideFileMode(const std::string& dataFile);

struct SideFile {
  UniqueFd fd;           // read+write, blocking
  bool created = false;  // made by this open
  unsigned oldMode = 0;  // mode bits before the open (an existing file)
};

// Opens path read+write. A symbolic link, a FIFO, a device or a directory is
// refused (false, *err = errno: ELOOP, EINVAL or EISDIR) without blocking and
// without touching its target. A missing file is created exclusively with the
// mode (and, where the process may, the owner) of RunDataFile(). An existing
// write-protected file is made writable for its owner through the descriptor.
bool OpenSideFile(const std::string& path, SideFile& out, int* err);

// Whether new names can be made in dir (a path ending in '/' or "" for ".");
// false only for a folder that exists and refuses them.
bool DirectoryWritable(const std::string& dir);

// $XDG_STATE_HOME/pelk/ (default ~/.local/state/pelk/), made 0700 when
// missing; "" when it cannot be made.
std::string StateDir();
// The same folder's name without making it; "" without $XDG_STATE_HOME and $HOME.
std::string StateDirName();
// path with links resolved, or made absolute from the current folder when
// it does not exist.
std::string FullPath(const std::string& path);
// The file in the state folder that belongs to path: its full path as a file
// name, then suffix; "" without a state folder. make creates the folder.
std::string StateFileOf(const std::string& path, std::string_view suffix, bool make = true);
// A file name made from a full path: '/' becomes "%2F", '%' becomes "%25".
std::string FileNameOfPath(const std::string& path);

}  // namespace platform
