// Code page 850: the byte set of every text in Pelk, on screen and on disk.
// Source files are UTF-8; texts are converted once, at compile time, with the
// _cp literal: "Zurück"_cp is a std::string_view of code page 850 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of every byte 0x80..0xFF.
inline constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// How the screen shows bytes 0x00..0x1F (0x00 as a blank) and 0x7F: the PC glyphs.
inline constexpr std::array<char16_t, 32> kCp850Low = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char16_t kCp850Del = 0x2302;  // ⌂

// Code page 850 byte of a code point, or -1 when it has none.
constexpr int Cp850FromCodePoint(char32_t cp) {
  if (cp < 0x80) return int(cp);
  for (int i = 0; i < 128; ++i)
    if (kCp850High[i] == cp) return 0x80 + i;
  return -1;
}

// Code point that shows byte b on screen (PC glyphs for control bytes).
constexpr char32_t GlyphOf(uint8_t b) {
  if (b < 0x20) return kCp850Low[b];
  if (b == 0x7F) return kCp850Del;
  if (b < 0x80) return b;
  return kCp850High[b - 0x80];
}

// Code point of byte b as text (control bytes stay control bytes).
constexpr char32_t CodePointOf(uint8_t b) { return b < 0x80 ? b : kCp850High[b - 0x80]; }

// Upper case as Pelk compares letters: a-z and the umlauts ä ö ü; every
// other byte (ß, accented letters) stays as it is.
constexpr uint8_t RaiseLetter(uint8_t b) {
  if (b >= 'a' && b <= 'z') return uint8_t(b - 'a' + 'A');
  if (b == 0x84) return 0x8E;  // ä
  if (b == 0x94) return 0x99;  // ö
  if (b == 0x81) return 0x9A;  // ü
  return b;
}

// Appends the UTF-8 form of cp.
void AppendUtf8(std::string& out, char32_t cp);
// Whole strings, both ways. Characters outside code page 850 become '?'.
std::string Utf8FromCp850(std::string_view cp850);
std::string Cp850FromUtf8(std::string_view utf8);

namespace detail {
template <size_t N>
struct Cp850Buffer {
  char s[N]{};
  size_t len = 0;
};

template <size_t N>
consteval Cp850Buffer<N> ConvertLiteral(const char (&u)[N]) {
  Cp850Buffer<N> out;
  size_t i = 0;
  while (i + 1 < N) {
    unsigned char c = static_cast<unsigned char>(u[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) { cp = c; extra = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else { cp = c & 0x07; extra = 3; }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(u[i]) & 0x3F);
    int b = Cp850FromCodePoint(cp);
    if (b < 0) throw "character outside code page 850 in a _cp literal";
    out.s[out.len++] = static_cast<char>(b);
  }
  return out;
}

template <char... Cs>
struct Cp850Holder {
  static constexpr char utf8[sizeof...(Cs) + 1] = {Cs..., 0};
  static constexpr auto value = ConvertLiteral(utf8);
};
}  // namespace detail

inline namespace literals {
// "Zurück"_cp: the text as code page 850 bytes, converted at compile time.
// A string literal operator template of the GNU form (gcc and clang): the
// standard form with a class-type parameter crashes clang 14 whenever a
// diagnostic prints the literal.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename C, C... Cs>
constexpr std::string_view operator""_cp() {
  using Holder = detail::Cp850Holder<Cs...>;
  return std::string_view(Holder::value.s, Holder::value.len);
}
#pragma GCC diagnostic pop
}  // namespace literals

}  // namespace platform
