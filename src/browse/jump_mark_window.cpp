/*
 * Shows the seven jump marks of an address list in a window and lets the user jump to one or clear
 * them. DrawMarkList repaints the whole window from list.JumpMarks after each change. ClearMark
 * keeps each mark slot and the marked record's own mark in step. JumpMarkWindow runs the key loop;
 * however it ends, it closes the window and redraws the main key bar and the current address,
 * which a jump may have changed.
 */
#include "browse/jump_mark_window.h"

#include "browse/list_lines.h"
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

// Marks are numbered 1 to 7 and MarkOf uses that number as the element index, so element 0 of
// JumpMarks is never read here.
constexpr int kMarks = 7;
// From inside column 6 to the right edge of the window (columns 11 to 70).
constexpr int kNameColumn = 6, kNameWidth = 70 - 11 - 1 - (kNameColumn - 1);

int& MarkOf(store::AddressList& list, int n) { return list.JumpMarks[static_cast<size_t>(n)]; }

void DrawMarkList(store::AddressList& list) {
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  tui::SetTextAttr(dialog);
  tui::ClrScr();
  for (int n = 1; n <= kMarks; ++n) {
    tui::WriteAt(2, n + 1, RightAligned(n, 3), accent);
    const int index = MarkOf(list, n);
    std::string text;
    // A mark whose index no longer names an address is shown as empty, the same as a mark of 0.
    if (index != 0 && IsAddress(list, index)) {
      const store::AddressRecord& r = list.Slot(index);
      text = r.Name.get() + " " + r.Vorname.get();
    } else {
      text = tui::ByLanguage("-> kein Eintrag <-"_cp, "-> no entry <-"_cp);
    }
    // With the constants above, kNameWidth works out to 70 - 11 - 1 - 5 = 53 characters.
    tui::WriteAt(kNameColumn, n + 1, text.substr(0, kNameWidth), dialog);
  }
}

// Mark n is free afterwards, and its address carries no mark.
void ClearMark(store::AddressList& list, int n) {
  const int index = MarkOf(list, n);
  // The record's mark is reset only while the index still names an address; the slot is zeroed
  // either way.
  if (IsAddress(list, index)) store::SetJumpMark(list.Slot(index), 0);
  MarkOf(list, n) = 0;
}

}  // namespace

void JumpMarkWindow(store::AddressList& list) {
  tui::OpenWindow(11, 3, 70, 13, tui::Color(tui::kDialogColor), "[Marker]");
  screen::DrawKeyBar(screen::KeyBarMarks);
  DrawMarkList(list);

  for (;;) {
    const uint8_t key = tui::UpKey(tui::ReadKey());
    if (key == keys::kEsc) break;
    if (key == keys::kExtended) {
      const uint8_t scan = tui::ReadKey();
      // Alt-1 to Alt-7 are taken as consecutive scan codes, so Alt-3 gives n = 3; a free mark is
      // ignored without a redraw.
      if (scan >= keys::AltDigit(1) && scan <= keys::AltDigit(kMarks)) {
        const int n = scan - keys::AltDigit(1) + 1;
        if (MarkOf(list, n) != 0) {
          ClearMark(list, n);
          list.DataModified = true;
          DrawMarkList(list);
        }
      } else if (scan == keys::AltDigit(8)) {
        for (int n = 1; n <= kMarks; ++n) ClearMark(list, n);
        list.DataModified = true;
        DrawMarkList(list);
      }
      continue;
    }
    // A digit whose mark is free or stale beeps and keeps the window open.
    if (key >= '1' && key <= '0' + kMarks) {
      const int index = MarkOf(list, key - '0');
      if (index != 0 && IsAddress(list, index)) {
        list.CurrentIndex = index;
        break;
      }
      tui::Beep();
    }
  }

  tui::CloseWindow();
  screen::DrawKeyBar(screen::KeyBarMain);
  screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
}

}  // namespace browse
