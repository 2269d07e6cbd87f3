// Code page 850 from and to UTF-8 on any bytes (command-line arguments and
// typed answers come from outside): never a crash, never longer than the
// input, and every code page 850 text comes back unchanged from its UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp850.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string cp = platform::Cp850FromUtf8(bytes);
  if (cp.size() > size) std::abort();
  std::string utf8 = platform::Utf8FromCp850(bytes);
  if (platform::Cp850FromUtf8(utf8) != bytes) std::abort();
  return 0;
}
