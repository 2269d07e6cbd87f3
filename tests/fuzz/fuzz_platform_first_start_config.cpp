// A first start's configuration from an arbitrary template: never a crash,
// and the first SPRACHE entry of the result (the one the reader takes) holds
// the language asked for, everything before it unchanged.
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/file_places.h"

namespace {

// Offset of the first line that begins (after blanks) with SPRACHE and has an
// '=', and the value behind it up to a comment or the line's end.
bool FirstEntry(const std::string& text, size_t& lineStart, std::string& value) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    size_t key = line.find_first_not_of(' ');
    size_t eq = line.find('=');
    if (key != std::string_view::npos && line.size() - key >= 7 && strncasecmp(line.data() + key, "SPRACHE", 7) == 0 &&
        eq != std::string_view::npos) {
      std::string_view v = line.substr(eq + 1);
      v = v.substr(0, v.find_first_of(";\r"));
      lineStart = start;
      value = std::string(v);
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool german = data[0] & 1;
  const std::string templ(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string out = platform::FirstStartConfig(templ, german);
  size_t at = 0;
  std::string value;
  if (!FirstEntry(out, at, value)) std::abort();
  if (value != (german ? "0" : "1")) std::abort();
  // (An entry added at the end may follow a line end added to the template.)
  const size_t kept = std::min(at, templ.size());
  if (out.compare(0, kept, templ, 0, kept) != 0) std::abort();
  return 0;
}
