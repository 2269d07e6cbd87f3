/*
 * Draws and reads text on the console relative to the current window in State(). Coordinates are
 * 1-based within the window, so x = 1, y = 1 is its top-left cell. Only WriteAbs takes absolute
 * console coordinates.
 */
#include <string>

#include "platform/console.h"
#include "tui/screen.h"
#include "tui/screen_state.h"

namespace tui {

void WriteAbs(int x, int y, std::string_view text, uint8_t attr) {
  platform::TheConsole().WriteText(x, y, text, attr);
}

void WriteAt(int x, int y, std::string_view text, uint8_t attr) {
  const Rect& w = State().window;
  WriteAbs(w.left + x - 1, w.top + y - 1, text, attr);
}

void WriteCentered(int y, std::string_view text, uint8_t attr) {
  const Rect& win = State().window;
  int w = win.right - win.left;  // width minus 1
  int len = int(text.size());
  // Text at least w characters long loses characters from its front until w - 1 remain. For
  // example, left 10 and right 29 give w = 19. A 25-character text is cut to 18, and a 5-character
  // one starts at x = 10 - 2 = 8.
  if (len >= w) {
    text.remove_prefix(size_t(len - w) + 1);
    len = int(text.size());
  }
  WriteAt((w / 2 + 1) - (len / 2), y, text, attr);
}

void Recolor(int x, int y, int n, uint8_t attr) {
  const Rect& w = State().window;
  int ax = w.left + x - 1, ay = w.top + y - 1;
  platform::Console& con = platform::TheConsole();
  // An attr of 0 means invert: the first cell's attribute xor 0x7F is applied to all n cells.
  if (attr == 0) attr = uint8_t(con.GetCell(ax, ay).attr ^ 0x7F);
  con.WriteAttrs(ax, ay, n, attr);
}

void FillRect(int x1, int y1, int x2, int y2, uint8_t attr, uint8_t ch) {
  if (x2 < x1) return;
  std::string line(size_t(x2 - x1 + 1), char(ch));
  for (int y = y2; y >= y1; --y) WriteAt(x1, y, line, attr);
}

std::string ReadScreenText(int x, int y, int n) {
  const Rect& w = State().window;
  std::string out;
  platform::Console& con = platform::TheConsole();
  // The n cells are read along one row starting at x. An n of 0 or less gives an empty string.
  for (int i = 0; i < n; ++i) out += char(con.GetCell(w.left + x - 1 + i, w.top + y - 1).ch);
  return out;
}

std::string Replicate(int n, char ch) { return n > 0 ? std::string(size_t(n), ch) : std::string(); }

}  // namespace tui
