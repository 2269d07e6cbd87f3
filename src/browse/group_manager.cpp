/*
 * Lets the user choose the groups that select addresses, held as bits of list.GroupFilter, in a
 * ten-line window shown in place of the address window. GroupManager draws the lines, then loops
 * on HandleKey, which moves the highlight and flips bits. After the loop, Esc restores the filter
 * from entry, and an empty selection falls back to all groups through DwimNotice. Otherwise the
 * current address moves to the first one in the new selection.
 */
#include "browse/group_manager.h"

#include <string>

#include "browse/list_lines.h"
#include "core/config.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace browse {

namespace {

constexpr int kGroups = 10;
constexpr int kWidth = 62, kHeight = 11;
constexpr int kBarWidth = 60;
constexpr char kMark = char(0xFE);  // ■

// Group g uses bit g - 1: group 1 is bit 0, group 10 is bit 9.
uint32_t Bit(int g) { return 1u << (g - 1); }

struct Manager {
  store::AddressList& list;
  int line = 1;  // the highlighted group
};

void DrawMark(const Manager& m, int g) {
  const bool on = (m.list.GroupFilter & Bit(g)) != 0;
  tui::WriteAt(2, g, std::string(1, on ? kMark : ' '), tui::Color(tui::kScreenColor));
}

// Line g without highlight: mark, number ("0" for the tenth), members, name.
void DrawLine(const Manager& m, int g) {
  const uint8_t screenColor = tui::Color(tui::kScreenColor);
  // Rewriting the full inside width in the screen colour is what removes the highlight bar when
  // MoveLine redraws the old line.
  tui::WriteAt(1, g, tui::Replicate(tui::TextWindow().right - tui::TextWindow().left + 1, ' '), screenColor);
  DrawMark(m, g);
  // 10 % 10 gives '0', the same key that picks the tenth group.
  tui::WriteAt(4, g, std::string(1, char('0' + g % 10)), tui::Color(tui::kCounterColor));
  tui::WriteAt(6, g, RightAligned(screen::GroupStats[static_cast<size_t>(g)].count, 4), tui::Color(tui::kLabelColor));
  tui::WriteAt(11, g, core::TheConfig().GRUPPENNAME[static_cast<size_t>(g)], screenColor);
}

void Flip(Manager& m, int g) {
  m.list.GroupFilter ^= Bit(g);
  DrawMark(m, g);
}

// Choosing one of the groups 1 to 9 ends "all groups".
void LeaveAllGroups(Manager& m) {
  if ((m.list.GroupFilter & store::kGroupAllBit) == 0) return;
  m.list.GroupFilter &= ~store::kGroupAllBit;
  DrawMark(m, kGroups);
}

void MoveLine(Manager& m, int line) {
  DrawLine(m, m.line);
  m.line = line;
}

// Returns false for the keys that end the manager; escape tells which one.
bool HandleKey(Manager& m, bool& escape) {
  const uint8_t key = tui::UpKey(tui::ReadKey());
  if (key == keys::kExtended) {
    switch (tui::ReadKey()) {
      case keys::kDown: MoveLine(m, m.line == kGroups ? 1 : m.line + 1); break;
      case keys::kUp: MoveLine(m, m.line == 1 ? kGroups : m.line - 1); break;
      case keys::kHome: MoveLine(m, 1); break;
      case keys::kEnd: MoveLine(m, kGroups); break;
      default: break;
    }
    return true;
  }
  if (key == ' ') {
    if (m.line <= 9) LeaveAllGroups(m);
    Flip(m, m.line);
  } else if (key >= '1' && key <= '9') {
    LeaveAllGroups(m);
    MoveLine(m, key - '0');
    Flip(m, m.line);
  } else if (key == '0') {
    MoveLine(m, kGroups);
    Flip(m, kGroups);
  } else if (key == keys::kEnter || key == keys::kEsc) {
    escape = key == keys::kEsc;
    return false;
  }
  return true;
}

void FallBackToAllGroups(store::AddressList& list, std::string_view notice) {
  list.CurrentIndex = 1;
  list.GroupFilter = store::kAllGroups;
  DwimNotice(notice);
}

}  // namespace

void DwimNotice(std::string_view text) {
  tui::OpenWindow(15, 9, 65, 15, tui::Color(tui::kDialogColor), "[DWIM-Funktion]");
  tui::WriteCentered(2, text, tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(4, tui::KeyPrompt(), tui::Color(tui::kDialogColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

void GroupManager(store::AddressList& list) {
  tui::CloseWindow();  // the address window
  screen::DrawKeyBar(screen::KeyBarGroups);
  tui::OpenCenteredWindow(kWidth, kHeight, 0, tui::Color(tui::kScreenColor), "[Gruppen Manager]");
  const uint32_t entry = list.GroupFilter;
  Manager m{list};
  for (int g = 1; g <= kGroups; ++g) DrawLine(m, g);

  bool escape = false;
  for (;;) {
    tui::Recolor(2, m.line, kBarWidth, tui::Color(tui::kDialogColor));
    const uint32_t before = list.GroupFilter;
    const bool goOn = HandleKey(m, escape);
    // A key that empties the selection gives it the tenth group instead.
    if (list.GroupFilter == 0 && before != 0) {
      list.GroupFilter = store::kGroupAllBit;
      DrawMark(m, kGroups);
    }
    if (!goOn) break;
  }
  tui::CloseWindow();
  // Esc discards every change, including the tenth-group substitutions made in the loop.
  if (escape) list.GroupFilter = entry;

  const std::string_view emptyGroup = "Gruppe ist leer. Setze 'Alle Gruppen'"_cp;
  if (list.GroupFilter == 0) FallBackToAllGroups(list, "Keine Gruppe gewählt. Setze 'Alle Gruppen'"_cp);
  // Only a changed filter moves the current address: to the first address in the new selection,
  // or, when none qualifies, back to all groups with the empty-group notice.
  if (list.GroupFilter != entry) {
    int first = 0;
    for (int i = 1; i <= list.AddressCount && first == 0; ++i)
      if (store::InGroupSelection(list, list.Slot(i))) first = i;
    if (first != 0)
      list.CurrentIndex = first;
    else
      FallBackToAllGroups(list, emptyGroup);
  }
  // Also catches an unchanged filter whose selection is empty.
  if (screen::SelectionEmpty(list)) FallBackToAllGroups(list, emptyGroup);

  screen::DrawAddressWindow();
  screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
  screen::DrawKeyBar(screen::KeyBarMain);
}

}  // namespace browse
