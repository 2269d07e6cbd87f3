// Any bytes as a password file: a home comes back only from inside the
// bytes, without a ':' or a newline; never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/passwd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (const uid_t uid : {0u, 1u, 1000u, 4294967295u}) {
    const std::string home = platform::HomeFromPasswd(file, uid);
    if (!home.empty() && (home.find_first_of(":\n") != std::string::npos || file.find(home) == std::string_view::npos))
      std::abort();
  }
  return 0;
}
