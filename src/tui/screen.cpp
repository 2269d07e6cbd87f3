/*
 * Owns the single ScreenState as a function-local static and provides accessors for the screen
 * size, the text attribute and the text window. InitScreen copies the console's size and cursor
 * shape, so it needs the console already installed.
 */
#include "tui/screen.h"

#include "platform/console.h"
#include "tui/screen_state.h"

namespace tui {

ScreenState& State() {
  static ScreenState state;
  return state;
}

void InitScreen() {
  ScreenState& s = State();
  platform::Console& con = platform::TheConsole();
  s.stack.clear();
  s.cols = con.Cols();
  s.rows = con.Rows();
  s.window = Rect{1, 1, s.cols, s.rows};
  s.outerWindow = s.window;
  s.hiddenShape = con.GetCursorShape();
}

int ScreenCols() { return State().cols; }
int ScreenRows() { return State().rows; }

uint8_t TextAttr() { return State().textAttr; }
void SetTextAttr(uint8_t attr) { State().textAttr = attr; }

Rect TextWindow() { return State().window; }

bool SetTextWindow(int left, int top, int right, int bottom) {
  ScreenState& s = State();
  // On an 80x25 screen, (1,1,80,25) is accepted and (10,5,9,20) is refused because left > right.
  if (left < 1 || top < 1 || right > s.cols || bottom > s.rows || left > right || top > bottom)
    return false;
  s.window = Rect{left, top, right, bottom};
  platform::TheConsole().SetCursorPos(left, top);
  return true;
}

bool SetTextWindow(const Rect& r) { return SetTextWindow(r.left, r.top, r.right, r.bottom); }

}  // namespace tui
