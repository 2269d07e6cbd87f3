// Any bytes as a compiled terminfo entry: a string comes back only from
// inside the bytes, without its terminating NUL; never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  for (const int index : {0, 1, 121, 413, 0x7FFF}) {
    const auto s = platform::CompiledTerminfoString(entry, index);
    if (s && (s->size() >= size || s->find('\0') != std::string::npos || entry.find(*s) == std::string_view::npos))
      std::abort();
  }
  (void)platform::CompiledEntryHasRepeat(entry);
  return 0;
}
