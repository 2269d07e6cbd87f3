#include "platform/passwd.h"

#include <charconv>

#include "platform/files.h"

namespace platform {
namespace {

// Field n (0-based) of a line split at ':'; false when the line is shorter.
bool Field(std::string_view line, int n, std::string_view* out) {
  for (int i = 0; i < n; ++i) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    line.remove_prefix(colon + 1);
  }
  *out = line.substr(0, line.find(':'));
  return true;
}

}  // namespace

std::string HomeFromPasswd(std::string_view passwd, uid_t uid) {
  while (!passwd.empty()) {
    const size_t end = passwd.find('\n');
    const std::string_view line = passwd.substr(0, end);
    passwd.remove_prefix(end == std::string_view::npos ? passwd.size() : end + 1);
    std::string_view id, home;
    if (!Field(line, 2, &id) || !Field(line, 5, &home)) continue;
    uid_t value = 0;
    const auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    // from_chars takes no sign and fails on an empty field.
    if (ec == std::errc() && ptr == id.data() + id.size() && value == uid) return std::string(home);
  }
  return "";
}

std::string HomeFromPasswdFile(uid_t uid) {
  std::string text;
  return ReadWholeFile("/etc/passwd", text) ? HomeFromPasswd(text, uid) : "";
}

}  // namespace platform
