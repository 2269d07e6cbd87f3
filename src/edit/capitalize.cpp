#include "edit/capitalize.h"

#include <cstdint>

#include "platform/cp850.h"

namespace edit {

namespace {

uint8_t Raise(uint8_t c) { return platform::RaiseLetter(c); }

// Letters (whose raised form is A..Z, Ä, Ö, Ü) and the hyphen: a word only
// gets a capital when it goes on with one of these.
bool InLetterClass(uint8_t c) {
  uint8_t r = Raise(c);
  return (r >= 'A' && r <= 'Z') || r == 0x8E || r == 0x99 || r == 0x9A || c == '-';
}

}  // namespace

std::string CapitalizeWords(std::string_view text) {
  std::string s(text);
  auto at = [&](size_t i) { return uint8_t(s[i]); };
  if (s.size() >= 2 && InLetterClass(at(1))) s[0] = char(Raise(at(0)));
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    uint8_t before = at(i - 1);
    if ((before == ' ' || before == '-') && InLetterClass(at(i + 1))) s[i] = char(Raise(at(i)));
  }
  return s;
}

}  // namespace edit
