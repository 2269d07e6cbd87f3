// Any bytes as a redo file: only a whole one (header, length, checksum and
// the data file's identity right) is written into the data file; anything
// else is removed and leaves the data file as it was. Never a crash.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/redo_file.h"
#include "platform/unique_fd.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string& Scratch() {
  static std::string dir;
  return dir;
}

const std::string& Prepare() {
  static bool done = [] {
    // Finishing syncs what it writes; on a memory file system that costs nothing.
    char shm[] = "/dev/shm/pelk-fuzz-redo-XXXXXX";
    char templ[] = "/tmp/pelk-fuzz-redo-XXXXXX";
    const char* d = ::mkdtemp(shm);
    if (!d) d = ::mkdtemp(templ);
    if (!d) std::abort();
    Scratch() = std::string(d) + "/";
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    ::setenv("XDG_STATE_HOME", (Scratch() + "state").c_str(), 1);
    return true;
  }();
  (void)done;
  return Scratch();
}

void WriteRaw(const std::string& path, std::string_view bytes) {
  platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  Check(fd.Valid());
  Check(::write(fd.Get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = platform::DecodeRedo(bytes);
  if (decoded) Check(platform::EncodeRedo(decoded->contents, decoded->dev, decoded->ino) == bytes);

  const std::string dataFile = Prepare() + "Pelk.DAT";
  static const std::string kOld = "the old contents";
  WriteRaw(dataFile, kOld);
  struct stat st;
  Check(::stat(dataFile.c_str(), &st) == 0);
  const std::string redo = platform::RedoFilePath(dataFile, true);
  Check(!redo.empty());
  // Odd first bytes make the rest a redo file of this data file, so that
  // the writing side is reached as often as the refusing one.
  std::string onDisk(bytes);
  if (size > 0 && data[0] % 2 == 1)
    onDisk = platform::EncodeRedo(bytes.substr(1), uint64_t(st.st_dev), uint64_t(st.st_ino));
  WriteRaw(redo, onDisk);

  const auto whole = platform::DecodeRedo(onDisk);
  const bool ours = whole && whole->dev == uint64_t(st.st_dev) && whole->ino == uint64_t(st.st_ino);
  const platform::RedoOutcome outcome = platform::FinishInterruptedRewrite(dataFile);
  Check(outcome == (ours ? platform::RedoOutcome::Finished : platform::RedoOutcome::Discarded));
  struct stat gone;
  Check(::lstat(redo.c_str(), &gone) != 0);
  std::string now;
  Check(platform::ReadWholeFile(dataFile, now));
  Check(ours ? now == whole->contents : now == kOld);
  return 0;
}
