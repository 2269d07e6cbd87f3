// The country-prefix file VORWAHL.PLK on any bytes and any country code: the
// result is empty or at most 10 characters ending in the blank (or cut), and
// the same bytes fed whole or to the file reader give the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/program_dir.h"
#include "tel/country_prefix.h"

namespace {

// A memory file system where there is one: the file is written for every input.
char g_dir[] = "/dev/shm/pelk-fuzz-tel-XXXXXX";
char g_tmpDir[] = "/tmp/pelk-fuzz-tel-XXXXXX";
const char* g_made = nullptr;

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_made, ec);
}

const std::string& ScratchDir() {
  static const std::string dir = [] {
    g_made = ::mkdtemp(g_dir);
    if (!g_made) g_made = ::mkdtemp(g_tmpDir);
    if (!g_made) std::abort();
    std::atexit(RemoveScratch);
    return std::string(g_made) + "/";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // First byte: length of the country code that follows; the rest is the file.
  size_t codeLen = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 13;
  std::string_view rest = bytes.empty() ? bytes : bytes.substr(1);
  std::string_view code = rest.substr(0, codeLen);
  std::string_view file = rest.substr(code.size());

  std::string prefix = tel::LookupCountryPrefixIn(file, code);
  if (prefix.size() > 10) std::abort();
  if (!prefix.empty() && prefix.size() < 10 && prefix.back() != ' ') std::abort();
  if (!prefix.empty() && static_cast<unsigned char>(prefix[0]) <= 0x20 && prefix != " ") std::abort();

  // Through the file in the program directory: the same answer.
  platform::SetProgramDir(ScratchDir());
  std::ofstream(ScratchDir() + "VORWAHL.PLK", std::ios::binary | std::ios::trunc) << file;
  if (tel::LookupCountryPrefix(code) != prefix) std::abort();
  return 0;
}
