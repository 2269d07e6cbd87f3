// The attributes of the default colour slots as the screen tests expect them
// on the screen. Written out, not taken from tui::kDefaultColors, so that a
// changed default fails the tests.
#pragma once

#include <cstdint>

namespace testcolors {

inline constexpr uint8_t kScreen = 0x1F;    // slot 1: white on blue
inline constexpr uint8_t kLabel = 0x1E;     // slot 2: yellow on blue
inline constexpr uint8_t kEdit = 0x0F;      // slot 3: white on black
inline constexpr uint8_t kDialog = 0x3F;    // slot 4: white on cyan
inline constexpr uint8_t kCalendar = 0x1C;  // slot 5: light red on blue
inline constexpr uint8_t kAccent = 0x3E;    // slot 6: yellow on cyan
inline constexpr uint8_t kCounter = 0x1A;   // slot 7: light green on blue
inline constexpr uint8_t kHelp = 0x5F;      // slot 8: white on magenta

}  // namespace testcolors
