// The state of the screen layer (internal to src/tui).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "tui/screen.h"

namespace tui {

// One open pop-up window: its outer corners and the cells it covers,
// shadow column and row included.
struct SavedRegion {
  int x1, y1, x2, y2;
  std::vector<platform::Cell> cells;
};

struct ScreenState {
  int cols = 80, rows = 25;
  Rect window;
  uint8_t textAttr = 0x07;
  std::array<uint8_t, 8> colors = kDefaultColors;
  std::vector<SavedRegion> stack;  // back() is the top window
  Rect outerWindow;
  platform::CursorShape hiddenShape = platform::CursorShape::Underline;
};

ScreenState& State();

}  // namespace tui
