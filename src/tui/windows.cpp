/*
 * Opens framed, shadowed popup windows over the console and closes them newest first. Each open
 * pushes the cells it covers, shadow included, onto the shared screen state's stack and makes the
 * frame's inside the text window. Each close writes the newest block back and restores the text
 * window of the window now on top, or the one in force before the first window opened.
 */
#include <string>

#include "platform/console.h"
#include "tui/screen.h"
#include "tui/screen_state.h"

namespace tui {

namespace {

// top-left, top-right, bottom-left, bottom-right, horizontal, vertical
constexpr uint8_t kFrames[4][6] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
};

constexpr uint8_t kShadowAttr = 0x07;

}  // namespace

void DrawFrame(int style, int x1, int y1, int x2, int y2) {
  // Only styles 1 to 4 select a row of kFrames; any other style draws nothing.
  if (style < 1 || style > 4) return;
  const uint8_t* f = kFrames[style - 1];
  uint8_t attr = State().textAttr;
  platform::Console& con = platform::TheConsole();
  // With x2 = x1 + 1 there is no cell between the corners, so only the corners are drawn.
  if (x2 - x1 > 1) {
    std::string hor(size_t(x2 - x1 - 1), char(f[4]));
    con.WriteText(x1 + 1, y1, hor, attr);
    con.WriteText(x1 + 1, y2, hor, attr);
  }
  const std::string ver(1, char(f[5]));
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    con.WriteText(x1, y, ver, attr);
    con.WriteText(x2, y, ver, attr);
  }
  con.WriteText(x1, y1, std::string(1, char(f[0])), attr);
  con.WriteText(x2, y1, std::string(1, char(f[1])), attr);
  con.WriteText(x1, y2, std::string(1, char(f[2])), attr);
  con.WriteText(x2, y2, std::string(1, char(f[3])), attr);
}

void OpenWindow(int x1, int y1, int x2, int y2, uint8_t attr, std::string_view title) {
  ScreenState& s = State();
  platform::Console& con = platform::TheConsole();
  // Recorded only for the first window, so the last close can restore it.
  if (s.stack.empty()) s.outerWindow = s.window;
  SetTextWindow(1, 1, s.cols, s.rows);
  // The block reaches x2 + 1 and y2 + 1 so the shadow's cells come back on close.
  s.stack.push_back(SavedRegion{x1, y1, x2, y2, con.ReadBlock(x1, y1, x2 + 1, y2 + 1)});

  s.textAttr = attr;
  DrawFrame(3, x1, y1, x2, y2);
  if (!title.empty())
    con.WriteText(x1 + (x2 - x1) / 2 - int(title.size()) / 2, y1, title, attr);

  // The shadow keeps the characters below it, greyed.
  con.WriteAttrs(x1 + 1, y2 + 1, x2 - x1 + 1, kShadowAttr);
  for (int y = y1 + 1; y <= y2 + 1; ++y) con.WriteAttrs(x2 + 1, y, 1, kShadowAttr);

  s.textAttr = attr;
  // A window without inside keeps the whole screen as text window; clearing
  // that would wipe cells the window never saved.
  if (SetTextWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1)) ClrScr();
}

void OpenCenteredWindow(int width, int height, int top, uint8_t attr, std::string_view title) {
  const ScreenState& s = State();
  int x1 = s.cols / 2 - width / 2;
  int y1 = top != 0 ? top : s.rows / 2 - height / 2;
  OpenWindow(x1, y1, x1 + width, y1 + height, attr, title);
}

void CloseWindow() {
  ScreenState& s = State();
  if (s.stack.empty()) return;
  {
    const SavedRegion& r = s.stack.back();
    platform::TheConsole().WriteBlock(r.x1, r.y1, r.x2 + 1, r.y2 + 1, r.cells);
  }
  s.stack.pop_back();
  if (s.stack.empty()) {
    SetTextWindow(s.outerWindow);
  } else {
    const SavedRegion& top = s.stack.back();
    SetTextWindow(top.x1 + 1, top.y1 + 1, top.x2 - 1, top.y2 - 1);
  }
}

void CloseAllWindows() {
  ScreenState& s = State();
  while (!s.stack.empty()) CloseWindow();
  SetTextWindow(1, 1, s.cols, s.rows);
}

int WindowDepth() { return int(State().stack.size()); }

Rect OuterWindow() { return State().outerWindow; }

}  // namespace tui
