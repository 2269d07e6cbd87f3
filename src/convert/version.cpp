#include "convert/version.h"

#include <cstdint>

#include "platform/files.h"

namespace convert {

int VersionFromBytes(std::string_view first30) {
  // The bytes as a length-prefixed text: the header's Name field.
  first30 = first30.substr(0, 30);
  if (first30.empty()) return 0;
  const size_t len = static_cast<uint8_t>(first30[0]);
  std::string text(first30.substr(1, len));
  if (size_t blank = text.find(' '); blank != std::string::npos) text.erase(0, blank + 1);
  if (text.size() > 4) text.resize(4);
  if (text.size() >= 2) text.erase(1, 1);
  // A strict decimal: an optional sign, then digits only.
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  int value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

int VersionOfFile(const std::string& path) {
  // Only a regular file: a FIFO under the name must not hold the open.
  std::string start;
  if (!platform::ReadFileStart(path, 30, start)) return 0;
  return VersionFromBytes(start);
}

}  // namespace convert
