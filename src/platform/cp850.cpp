/*
 * Converts between code page 850 bytes and UTF-8 at run time, byte by byte, through the tables of
 * cp850.h.
 */
#include "platform/cp850.h"

namespace platform {

void AppendUtf8(std::string& out, char32_t cp) {
  // Standard UTF-8 lengths by range: U+00FC gives 0xC3 0xBC.
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Utf8FromCp850(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size() * 2);
  for (unsigned char b : cp850) AppendUtf8(out, CodePointOf(b));
  return out;
}

std::string Cp850FromUtf8(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end yields one '?' and advances a single byte,
    // so the next byte is tried as a fresh start.
    if (extra < 0 || i + extra >= utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    // 0x3F >> extra keeps 5, 4 or 3 payload bits of the lead byte for 1, 2 or 3 continuation
    // bytes.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += extra + 1;
    int b = Cp850FromCodePoint(cp);
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

}  // namespace platform
