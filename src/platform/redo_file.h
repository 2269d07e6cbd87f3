// Redo files make an in-place rewrite safe against a kill: the complete new
// contents go to the state folder (synced) before the data file is written
// over, and are removed only once the rewrite is complete and synced. The
// next program to open the data file finishes a rewrite that was cut short.
//
// Layout: "PELKREDO", then four little-endian 64-bit numbers (length of the
// contents, device and inode of the data file, FNV-1a 64 of those three
// numbers' bytes followed by the contents), then the contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace platform {

inline constexpr size_t kRedoHeaderSize = 40;

// Redo file of the data file at path (its full path with links resolved, the
// way the journal is named there); "" without a state folder. With make the
// state folder is created when missing.
std::string RedoFilePath(const std::string& path, bool make);

std::string EncodeRedo(std::string_view contents, uint64_t dev, uint64_t ino);

struct RedoContents {
  uint64_t dev = 0;
  uint64_t ino = 0;
  std::string_view contents;  // points into the decoded bytes
};
// nullopt unless bytes are a whole redo file: header, length and checksum right.
std::optional<RedoContents> DecodeRedo(std::string_view bytes);

// The writer's side. Write holds the redo file locked until Done or until
// the object goes; another writer of the same data file waits for it.
class RedoFile {
 public:
  RedoFile() = default;
  ~RedoFile() = default;  // without Done the file stays for the next start
  RedoFile(const RedoFile&) = delete;
  RedoFile& operator=(const RedoFile&) = delete;

  // Writes contents for the data file open as dataFd under dataPath, and
  // syncs the file and its folder. False with *err = errno on failure; true
  // without writing anything when there is no state folder to write to.
  bool Write(const std::string& dataPath, int dataFd, std::string_view contents, int* err);
  // The rewrite is complete and synced: removes the redo file.
  void Done();

 private:
  UniqueFd fd_;
  std::string path_;
};

// Writes data over the file open as fd from its start, cuts it to that
// length and syncs it. False with *err = errno.
bool OverwriteInPlace(int fd, std::string_view data, int* err);

enum class RedoOutcome {
  None,       // no redo file (or one still being written by a running program)
  Finished,   // a complete redo file was written into the data file and removed
  Discarded,  // a torn or foreign redo file was removed; the data file is untouched
  Failed,     // a complete redo file could not be written in; it stays
};
// Finishes an in-place rewrite of path that a kill cut short.
RedoOutcome FinishInterruptedRewrite(const std::string& path, int* err = nullptr);

// For tests: the next in-place overwrites stop after this many bytes and
// fail, as if the program had been killed there; nullopt turns this off.
void StopOverwriteAfterForTest(std::optional<size_t> bytes);

}  // namespace platform
