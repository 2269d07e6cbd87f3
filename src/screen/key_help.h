// F1: the key help of the main screen, paged to fit the screen.
#pragma once

#include <array>
#include <string>

namespace screen {

inline constexpr int kKeyHelpLines = 57;

// The lines of the current language (code page 850).
const std::array<std::string, kKeyHelpLines>& KeyHelpLines(bool english);

// Pages of ScreenRows - 9 lines; Esc at a page stop ends it at once.
void KeyHelp();

}  // namespace screen
