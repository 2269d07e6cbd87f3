// Pelkbday's console output: lines of code page 850 text written to standard
// output as UTF-8, coloured with ANSI SGR only when it is a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bday {

// Text attributes of the classic console.
inline constexpr uint8_t kLightGrey = 7;
inline constexpr uint8_t kLightGreen = 10;
inline constexpr uint8_t kLightCyan = 11;
inline constexpr uint8_t kLightRed = 12;
inline constexpr uint8_t kYellow = 14;
inline constexpr uint8_t kWhite = 15;

struct Output {
  int fd = 1;
  bool colours = false;            // send SGR colour changes
  bool bell = false;               // send the BEL character
  std::string* capture = nullptr;  // tests: collect the bytes instead of writing them
  int current = -1;                // colour last sent, -1 none yet
};
Output& TheOutput();

// Colours and the bell on when standard output is a terminal.
void InitOutput();
void SetColour(uint8_t attr);
// Code page 850 text; control bytes appear as their PC glyphs, so that no
// text from a data file can steer the terminal.
void Write(std::string_view cp850);
void WriteLine(std::string_view cp850 = {});
void Bell();
// Back to the terminal's own colours.
void ResetColours();

}  // namespace bday
