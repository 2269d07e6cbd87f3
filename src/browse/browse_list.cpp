#include "browse/browse_list.h"

#include <algorithm>
#include <string>

#include "browse/list_lines.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace browse {

namespace {

constexpr int kLeft = 12, kTop = 3, kRight = 68;
constexpr size_t kMaxBrowseText = 25;
// Inside column of the entry lines and the cells of the highlight bar.
constexpr int kLineColumn = 2, kBarWidth = 53;
// The entry line ends at the right edge of the inside.
constexpr int kLineWidth = kRight - kLeft - 1 - (kLineColumn - 1);

struct Browse {
  store::AddressList& list;
  int lines;           // rows of the inside
  int currentRow = 1;  // inside row of the current address
  std::string text;    // the typed beginning of a name
};

uint8_t ScreenColor() { return tui::Color(tui::kScreenColor); }

void WriteEntry(const Browse& b, int index, int row) {
  if (!IsAddress(b.list, index)) return;
  tui::WriteAt(kLineColumn, row, EntryLine(b.list.Slot(index)).substr(0, kLineWidth), ScreenColor());
}

// The current address on the first row, the following ones below it.
void DrawPage(Browse& b) {
  tui::SetTextAttr(ScreenColor());
  tui::ClrScr();
  b.currentRow = 1;
  const int last = std::min(b.list.CurrentIndex + b.lines - 1, b.list.AddressCount);
  for (int i = b.list.CurrentIndex, row = 1; i <= last; ++i, ++row) WriteEntry(b, i, row);
}

void DrawStatusMarks(const Browse& b) {
  const int bottom = tui::ScreenRows() - 4;
  const uint8_t screenColor = ScreenColor();
  tui::WriteAbs(56, bottom, "[         ]"_cp, screenColor);
  tui::WriteAbs(57, bottom, CounterText(b.list), tui::Color(tui::kCounterColor));
  if (b.text.empty())
    tui::WriteAbs(13, bottom, tui::Replicate(27, char(0xCD)), screenColor);
  else
    tui::WriteAbs(13, bottom, "[" + b.text + "]", screenColor);
}

void Highlight(const Browse& b, bool on) {
  tui::Recolor(kLineColumn, b.currentRow, kBarWidth, on ? tui::Color(tui::kDialogColor) : ScreenColor());
}

// Scrolls the inside of the list window by one line: up (the top line goes)
// or down (a blank line comes in at the top).
void ScrollInside(bool up) {
  const tui::Rect w = tui::TextWindow();
  platform::TheConsole().ScrollRegion(w.left, w.top, w.right, w.bottom, up ? 1 : -1,
                                      platform::Cell{' ', ScreenColor()});
}

void MoveTo(Browse& b, int index) {
  b.list.CurrentIndex = index;
  DrawPage(b);
}

// The first character of the current name as the initial search sees it:
// ASCII letters upper-cased, an empty name as 0.
int CurrentInitial(const Browse& b) {
  if (!IsAddress(b.list, b.list.CurrentIndex)) return -1;
  const std::string_view name = b.list.Slot(b.list.CurrentIndex).Name.view();
  int c = name.empty() ? 0 : static_cast<uint8_t>(name[0]);
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c;
}

// The initial search takes a lower-case letter for its capital; stepping
// through them again would turn PgDn from Y (with no Z) back to A.
bool IsLowerLetter(int c) { return c >= 'a' && c <= 'z'; }

void PreviousInitial(Browse& b) {
  int c = CurrentInitial(b);
  if (c < 0 || c == 'A') return;
  for (--c; c >= ' '; --c) {
    if (IsLowerLetter(c)) continue;
    if (const int found = store::FindByInitial(b.list, static_cast<uint8_t>(c)); found > 0) {
      MoveTo(b, found);
      return;
    }
  }
}

// Unlike the main screen, every character value up to 0xFE is tried, so
// names beginning with umlauts are reached too.
void NextInitial(Browse& b) {
  int c = CurrentInitial(b);
  if (c < 0 || c == 'Z') return;
  for (++c; c <= 0xFE; ++c) {
    if (IsLowerLetter(c)) continue;
    if (const int found = store::FindByInitial(b.list, static_cast<uint8_t>(c)); found > 0) {
      MoveTo(b, found);
      return;
    }
  }
}

void Down(Browse& b) {
  Highlight(b, false);
  if (b.list.CurrentIndex >= b.list.AddressCount) return;
  ++b.list.CurrentIndex;
  if (b.currentRow == b.lines) {
    ScrollInside(true);
    WriteEntry(b, b.list.CurrentIndex, b.lines);
  } else {
    ++b.currentRow;
  }
}

void Up(Browse& b) {
  Highlight(b, false);
  if (b.list.CurrentIndex <= 1) return;
  --b.list.CurrentIndex;
  if (b.currentRow == 1) {
    ScrollInside(false);
    WriteEntry(b, b.list.CurrentIndex, 1);
  } else {
    --b.currentRow;
  }
}

bool IsBrowseLetter(uint8_t key) { return (key >= 'A' && key <= 'Z') || key == 0x8E || key == 0x99 || key == 0x9A; }

void TypeLetter(Browse& b, uint8_t key) {
  if (b.text.size() < kMaxBrowseText) b.text += static_cast<char>(key);
  const int found = store::FindByPrefix(b.list, b.text);
  if (found == 0) {
    b.text.clear();
    tui::Beep();
  } else if (found != b.list.CurrentIndex) {
    MoveTo(b, found);
  }
}

void HandleExtended(Browse& b, uint8_t scan) {
  switch (scan) {
    case keys::kDown: Down(b); break;
    case keys::kUp: Up(b); break;
    case keys::kPgUp: PreviousInitial(b); break;
    case keys::kPgDn: NextInitial(b); break;
    case keys::kHome:
      if (b.list.CurrentIndex != 1 && b.list.AddressCount >= 1) MoveTo(b, 1);
      break;
    case keys::kEnd:
      if (b.list.CurrentIndex != b.list.AddressCount && b.list.AddressCount >= 1) MoveTo(b, b.list.AddressCount);
      break;
    default: break;
  }
}

}  // namespace

void BrowseList(store::AddressList& list) {
  tui::CloseWindow();  // the address window
  screen::DrawKeyBar(screen::KeyBarBrowse);
  tui::OpenWindow(kLeft, kTop, kRight, tui::ScreenRows() - 4, ScreenColor(), "[Browse]");
  Browse b{list, tui::ScreenRows() - 8, 1, {}};
  const int32_t savedIndex = list.CurrentIndex;
  DrawPage(b);

  bool escape = false;
  for (;;) {
    DrawStatusMarks(b);
    Highlight(b, true);
    const uint8_t key = tui::UpKey(tui::ReadKey());
    if (key == keys::kExtended) {
      b.text.clear();
      HandleExtended(b, tui::ReadKey());
    } else if (IsBrowseLetter(key)) {
      TypeLetter(b, key);
    }
    tui::FlushKeys();
    if (key == keys::kEnter || key == keys::kEsc) {
      escape = key == keys::kEsc;
      break;
    }
  }

  tui::CloseWindow();
  if (escape) list.CurrentIndex = savedIndex;
  screen::DrawAddressWindow();
  screen::ShowAddress(list, list.CurrentIndex, ScreenColor());
  screen::DrawKeyBar(screen::KeyBarMain);
}

}  // namespace browse
