/*
 * Handles cursor output inside the current text window. GotoXY, WhereX and WhereY convert between
 * window-relative and absolute console positions. Write handles text one character at a time,
 * wrapping at the right edge and scrolling the window up when a new row is needed on its bottom
 * row. ClrScr and ClrEol blank cells in the shared text attribute. HideCursor stores the cursor
 * shape in the shared screen state so that RestoreCursor can bring it back.
 */
#include <string>

#include "platform/console.h"
#include "tui/screen.h"
#include "tui/screen_state.h"

namespace tui {

namespace {

// Moves the window's contents up one row and blanks its bottom row.
void ScrollUp() {
  const ScreenState& s = State();
  const Rect& w = s.window;
  platform::Console& con = platform::TheConsole();
  // A one-row window has nothing to move, so only its row is blanked.
  if (w.bottom > w.top) {
    auto cells = con.ReadBlock(w.left, w.top + 1, w.right, w.bottom);
    con.WriteBlock(w.left, w.top, w.right, w.bottom - 1, cells);
  }
  // Blanks the bottom row in TextAttr; a window from column 5 to 14 gets 10 spaces.
  con.WriteText(w.left, w.bottom, std::string(size_t(w.right - w.left + 1), ' '), s.textAttr);
}

}  // namespace

void GotoXY(int x, int y) {
  const Rect& w = State().window;
  // Example: a window with left 11 and top 5, with x=3 and y=2, gives absolute (13, 6).
  int ax = w.left + x - 1, ay = w.top + y - 1;
  if (x < 1 || y < 1 || ax > w.right || ay > w.bottom) return;
  platform::TheConsole().SetCursorPos(ax, ay);
}

// The inverse of GotoXY's mapping; a cursor outside the window gives values below 1 or beyond the
// window size.
int WhereX() { return platform::TheConsole().CursorX() - State().window.left + 1; }
int WhereY() { return platform::TheConsole().CursorY() - State().window.top + 1; }

void Write(std::string_view text) {
  const ScreenState& s = State();
  const Rect& w = s.window;
  platform::Console& con = platform::TheConsole();
  int x = con.CursorX(), y = con.CursorY();
  // A cursor left outside the window (by a direct SetCursorPos) starts over inside it.
  if (x < w.left || x > w.right || y < w.top || y > w.bottom) {
    x = w.left;
    y = w.top;
  }
  // On the bottom row the cursor row stays where it is and the contents move up instead.
  auto newLine = [&] {
    if (y < w.bottom) ++y;
    else ScrollUp();
  };
  for (char c : text) {
    if (c == '\r') {
      x = w.left;
    } else if (c == '\n') {
      newLine();
    } else {
      // One cell per write, so that wrapping can happen between any two characters.
      con.WriteText(x, y, std::string_view(&c, 1), s.textAttr);
      // With right 80, writing at column 80 makes x 81, so the cursor moves to the left edge of
      // the next row.
      if (++x > w.right) {
        x = w.left;
        newLine();
      }
    }
  }
  // The console cursor is set once, after the whole text, to the cell following the last
  // character.
  con.SetCursorPos(x, y);
}

void WriteLn(std::string_view text) {
  Write(text);
  // Returns to the left edge and moves one row down, scrolling when on the bottom row.
  Write("\r\n");
}

void ClrScr() {
  const ScreenState& s = State();
  const Rect& w = s.window;
  std::string line(size_t(w.right - w.left + 1), ' ');
  platform::Console& con = platform::TheConsole();
  for (int y = w.top; y <= w.bottom; ++y) con.WriteText(w.left, y, line, s.textAttr);
  con.SetCursorPos(w.left, w.top);
}

void ClrEol() {
  const ScreenState& s = State();
  platform::Console& con = platform::TheConsole();
  int x = con.CursorX(), y = con.CursorY();
  // A cursor outside the window clears nothing.
  if (x < s.window.left || x > s.window.right || y < s.window.top || y > s.window.bottom) return;
  con.WriteText(x, y, std::string(size_t(s.window.right - x + 1), ' '), s.textAttr);
}

void SetEditCursor(bool insert) {
  platform::Console& con = platform::TheConsole();
  con.SetCursorShape(insert ? platform::CursorShape::Underline : platform::CursorShape::Block);
  con.SetCursorVisible(true);
}

void HideCursor() {
  platform::Console& con = platform::TheConsole();
  // Saves the shape before hiding, so RestoreCursor brings back the insert or overwrite shape set
  // by SetEditCursor.
  State().hiddenShape = con.GetCursorShape();
  con.SetCursorVisible(false);
}

void RestoreCursor() {
  platform::Console& con = platform::TheConsole();
  con.SetCursorShape(State().hiddenShape);
  con.SetCursorVisible(true);
}

}  // namespace tui
