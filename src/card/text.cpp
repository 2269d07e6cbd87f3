#include "card/text.h"

#include <array>
#include <cstdint>

#include "platform/cp850.h"

namespace card {

namespace {

// The closest code page 850 character of a code point it lacks, 0 if none.
char Closest(char32_t cp) {
  // Latin Extended-A: the base letter of each pair U+0100..U+017F.
  static constexpr std::string_view kExtA =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
  if (cp >= 0x100 && cp < 0x100 + kExtA.size()) return kExtA[cp - 0x100];
  switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return '-';
    case 0x2026: return '.';
    case 0x2022: return char(0xFA);  // middle dot
    case 0x20AC: return 'E';
    case 0x2002: case 0x2003: case 0x2009: case 0x202F: return ' ';
    case 0x0218: return 'S';
    case 0x0219: return 's';
    case 0x021A: return 'T';
    case 0x021B: return 't';
    case 0x1E9E: return char(0xE1);  // capital sharp s
    default: return 0;
  }
}

// Code page 850 byte of each code point below 0x100, -1 where it has none:
// the letters of vCards are mostly from there.
constexpr std::array<int16_t, 0x100> kLatin1 = [] {
  std::array<int16_t, 0x100> t{};
  for (char32_t cp = 0; cp < 0x100; ++cp) t[cp] = int16_t(platform::Cp850FromCodePoint(cp));
  return t;
}();

void AppendCodePoint(std::string& out, char32_t cp, int* replaced) {
  const int b = cp < 0x100 ? kLatin1[cp] : platform::Cp850FromCodePoint(cp);
  if (b >= 0) {
    out += static_cast<char>(b);
    return;
  }
  if (replaced) ++*replaced;
  const char c = Closest(cp);
  out += c ? c : '?';
}

// Length of the UTF-8 sequence at s[i] and its code point; 0 when malformed.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t n;
  char32_t min;
  if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; min = 0x10000; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string Cp850FromUtf8Counted(std::string_view utf8, int* replaced) {
  std::string out;
  Cp850FromUtf8CountedTo(utf8, out, replaced);
  return out;
}

void Cp850FromUtf8CountedTo(std::string_view utf8, std::string& out, int* replaced) {
  out.clear();
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // ASCII is the same in both: a run of it in one piece.
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      size_t j = i + 1;
      while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
      out.append(utf8.data() + i, j - i);
      i = j;
      continue;
    }
    char32_t cp = 0;
    const size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      // A stray byte: Latin-1 is the likeliest meaning.
      AppendCodePoint(out, static_cast<unsigned char>(utf8[i]), nullptr);
      if (replaced) ++*replaced;
      ++i;
      continue;
    }
    AppendCodePoint(out, cp, replaced);
    i += n;
  }
}

std::string Utf8FromCp850Text(std::string_view cp850) {
  std::string out;
  out.reserve(cp850.size() + cp850.size() / 4);
  for (unsigned char b : cp850) {
    if (b < 0x20 && b != '\t' && b != '\n') b = ' ';
    if (b == 0x7F) b = ' ';
    platform::AppendUtf8(out, platform::CodePointOf(b));
  }
  return out;
}

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Utf8FromLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) platform::AppendUtf8(out, b);
  return out;
}

std::string FoldForSearch(std::string_view cp850) {
  std::string out;
  FoldForSearchTo(cp850, out);
  return out;
}

void FoldForSearchTo(std::string_view cp850, std::string& out) {
  // The folded byte of every byte; 0xE1 (ß) becomes two and is done apart.
  static constexpr std::array<char, 256> kFold = [] {
    // Base letter of every byte 0x80..0xEF (0 = keep the byte as it is).
    constexpr char kBase[] =
        "cueaaaaceeeiiiaaeaaooouuyouo\0o\0f"  // 80-9F
        "aiounnao\0\0\0\0\0\0\0\0"          // A0-AF
        "\0\0\0\0\0aaa\0\0\0\0\0\0\0\0"     // B0-BF
        "\0\0\0\0\0\0aa\0\0\0\0\0\0\0\0"    // C0-CF
        "ddeeeiiii\0\0\0\0\0i\0"            // D0-DF
        "o\0oooo\0\0\0uuuyy\0\0";           // E0-EF
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      if (b >= 'A' && b <= 'Z') c = static_cast<char>(b - 'A' + 'a');
      else if (b >= 0x80 && size_t(b - 0x80) < sizeof kBase - 1 && kBase[b - 0x80] != '\0') c = kBase[b - 0x80];
      t[size_t(b)] = c;
    }
    return t;
  }();
  out.resize(cp850.size() * 2);  // ß is the only byte that grows, to two
  char* o = out.data();
  size_t n = 0;
  for (size_t i = 0; i < cp850.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp850[i]);
    if (b == 0xE1) {
      o[n++] = 's';
      o[n++] = 's';
      continue;
    }
    const char c = kFold[b];
    // "ae", "oe" and "ue" are how umlauts are written without them.
    if (c == 'e' && i > 0) {
      const char prev = static_cast<char>(cp850[i - 1] | 0x20);
      if (prev == 'a' || prev == 'o' || prev == 'u') continue;
    }
    o[n++] = c;
  }
  out.resize(n);
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace card
