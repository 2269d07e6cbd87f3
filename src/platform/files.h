// Files as Pelk needs them: whole-file reads, atomic whole-file replacement,
// fsynced appends, free space, file-system type, the archive/read-only
// attribute (owner write bit), and errno mapped to DOS error numbers.
// Functions report failure by result and DOS number; they never throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace platform {

// DOS/OS/2 number of an errno value. EIO gives 29 while writing, 30 while reading.
int DosErrorFromErrno(int err, bool writing = false);

// Whole file into out. On failure false and *error = DOS number. Only a
// regular file is read: a FIFO or device is refused (DOS 5) without blocking.
bool ReadWholeFile(const std::string& path, std::string& out, int* error = nullptr);
// At most maxBytes from the start of the file into out; otherwise as ReadWholeFile.
bool ReadFileStart(const std::string& path, size_t maxBytes, std::string& out, int* error = nullptr);

// Replaces path by data as a whole: temporary file in the same directory
// (unnamed where the file system allows, else a random name), fsync, rename
// over path, fsync of the directory. On failure the old file is untouched and
// the temporary file removed. A new file gets mode 0644 less the umask; a
// replaced file keeps the mode bits, owner and group (where allowed) and
// extended attributes (ACLs among them) of the old one.
// A file with more than one name, or in a folder where no new name can be
// made, is rewritten in place instead (the links stay): the new contents are
// collected first, space is reserved, the whole of them is kept in a redo
// file (see redo_file.h) until they are written over the old and fsynced.
bool ReplaceFileAtomically(const std::string& path, std::string_view data, int* error = nullptr);

// Writes all of data to fd, retrying short writes and interrupts. False
// with *err = errno on failure.
bool WriteAll(int fd, std::string_view data, int* err);

// An unnamed file (O_TMPFILE) in dir with mode, where the file system allows
// it; invalid otherwise. A kill before LinkUnnamedFile leaves nothing behind.
UniqueFd OpenUnnamedFile(const std::string& dir, unsigned mode);
// Gives the unnamed file fd (written and synced) a fresh temporary name
// beside path, in *temp, for the rename over path. False with *err = errno.
bool LinkUnnamedFile(int fd, const std::string& path, std::string* temp, int* err);

// Creates path empty unless it exists; an existing file is never touched
// (true then as well). The new name is synced into its directory.
bool CreateFileIfMissing(const std::string& path, int* error = nullptr);

// Appends data and fsyncs before returning; creates the file if needed.
bool AppendToFile(const std::string& path, std::string_view data, int* error = nullptr);

// Streaming form of ReplaceFileAtomically for writers that show progress.
// Nothing replaces the target until Commit succeeds; the destructor removes an
// uncommitted temporary file.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(const std::string& path, int* error = nullptr);
  bool Write(std::string_view data, int* error = nullptr);
  bool Commit(int* error = nullptr);
  void Abandon();
  bool IsOpen() const { return fd_.Valid(); }
  // The file is rewritten in place (see ReplaceFileAtomically).
  bool InPlace() const { return inPlace_; }

 private:
  bool CommitInPlace(int* error);
  UniqueFd fd_;             // the temporary file, or the file itself in place
  UniqueFd old_;            // the replaced file, for its extended attributes
  unsigned mode_ = 0;       // mode of the replaced file
  unsigned uid_ = 0, gid_ = 0;
  bool keepMode_ = false;   // a new file keeps 0644 less the umask
  bool inPlace_ = false;
  bool unnamed_ = false;    // O_TMPFILE: no name until the commit
  std::string path_;
  std::string temp_;
  std::string buffer_;      // contents for an in-place rewrite
};

// Free bytes for an unprivileged user on the file system holding path (the
// file itself or, if it does not exist, its directory). nullopt on failure.
std::optional<uint64_t> FreeBytes(const std::string& path);
// Whether path (or its directory) lies on a FAT file system (8.3 names).
bool IsFatFileSystem(const std::string& path);

// "Archive": add the owner's write bit. "Read-only": remove all write bits.
bool SetArchive(const std::string& path);
bool SetReadOnly(const std::string& path);

bool FileExists(const std::string& path);       // any kind of file
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);      // links followed
std::optional<uint64_t> FileSize(const std::string& path);
bool DeleteFile(const std::string& path, int* error = nullptr);
bool RenameFile(const std::string& from, const std::string& to, int* error = nullptr);
// Rename that fails (DOS 80) when `to` exists, as renames did on DOS.
bool RenameNoReplace(const std::string& from, const std::string& to, int* error = nullptr);

// path as it stands when absolute, else behind the current folder; links
// are not resolved and nothing need exist. "" when the current folder is
// unknown.
std::string AbsolutePath(std::string_view path);
// path without "." segments, "name/.." pairs and repeated '/', by its text
// alone; "." for nothing left of a relative path.
std::string LexicallyNormal(std::string_view path);

// Directory part of path including the trailing '/', "" for a bare name.
std::string DirectoryOf(const std::string& path);
// fsync of the directory holding path, so that a new or renamed entry survives
// a crash. False when the directory cannot be opened.
bool SyncDirectoryOf(const std::string& path);

}  // namespace platform
