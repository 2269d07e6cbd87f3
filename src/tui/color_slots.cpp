#include "tui/screen.h"
#include "tui/screen_state.h"

namespace tui {

uint8_t Color(int slot) {
  if (slot < 1 || slot > 8) return 0x07;
  return State().colors[size_t(slot - 1)];
}

const std::array<uint8_t, 8>& ColorSlots() { return State().colors; }

void ApplyColors(const std::array<uint8_t, 8>& configured) {
  // Black on black as counter colour would hide the counters: a 0 there
  // stands for the built-in colours.
  State().colors = configured[6] == 0 ? kDefaultColors : configured;
}

}  // namespace tui
