#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tui {

namespace {

// Calls emit(ch, highlighted) for every visible character of the markup.
template <typename F>
void ForEachVisible(std::string_view text, F emit) {
  for (size_t i = 0; i < text.size(); ++i) {
    bool hi = i + 1 < text.size() && text[i + 1] == '^';
    emit(text[i], hi);
    if (hi) ++i;  // the marking caret takes no cell
  }
}

}  // namespace

int HotkeyCells(std::string_view text) {
  int n = 0;
  ForEachVisible(text, [&](char, bool) { ++n; });
  return n;
}

void WriteHotkeys(int x, int y, std::string_view text, uint8_t hiAttr) {
  uint8_t normal = TextAttr();
  ForEachVisible(text, [&](char c, bool hi) {
    WriteAt(x++, y, std::string_view(&c, 1), hi ? hiAttr : normal);
  });
}

void WriteHotkeysCentered(int y, std::string_view text, uint8_t hiAttr) {
  // Every caret is left out of the length, even one that is shown: the
  // centring of the old screens counts so.
  int visible = 0;
  for (char c : text)
    if (c != '^') ++visible;
  Rect win = TextWindow();
  int w = win.right - win.left;
  int start = (w / 2 + 1) - (visible / 2);
  // A line wider than the window starts at its left edge rather than nowhere.
  GotoXY(start < 1 ? 1 : start, y);
  uint8_t normal = TextAttr();
  ForEachVisible(text, [&](char c, bool hi) {
    SetTextAttr(hi ? hiAttr : normal);
    Write(std::string_view(&c, 1));
  });
  SetTextAttr(normal);
}

}  // namespace tui
