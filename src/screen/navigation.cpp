/*
 * Moves the current address of the main screen and redraws it: to neighbours within the group
 * selection, by initial, to the seven jump marks, and by an incremental quick search, plus the
 * group toggle of the current address. MoveTo is the common path: it changes CurrentIndex only for
 * a different valid index and then shows that address in the screen colour. The selection
 * functions only return an index, which the caller can hand to MoveTo. The typed search text lives
 * in one file-wide state that QuickSearch hands out, and each key searches again from the whole
 * text.
 */
#include "screen/navigation.h"

#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace screen {

namespace {

// The only search state; QuickSearch returns a reference to it, so the caller and QuickSearchKey
// share the same text.
QuickSearchState g_search;

// Keys typed at this length are dropped, but the search still runs on the text as it stands.
constexpr size_t kMaxSearch = 40;

bool AllGroups(const store::AddressList& list) { return (list.GroupFilter & store::kGroupAllBit) != 0; }

void Show(const store::AddressList& list) { ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor)); }

bool CurrentIsAddress(const store::AddressList& list) {
  return list.CurrentIndex >= 1 && list.CurrentIndex <= list.AddressCount;
}

// The typed text over the name in the dialog colour.
void ShowSearchHighlight(const store::AddressList& list) {
  if (!CurrentIsAddress(list)) return;
  const std::string& text = g_search.SearchText;
  const size_t nameLen = list.Slot(list.CurrentIndex).Name.size();
  const uint8_t attr = tui::Color(tui::kDialogColor);
  // A text longer than the name goes on into the next row at the same column. Example: name
  // "Meier" (5 bytes) and text "MEIERH" give "MEIER" on row kAddrY1 + 2 and "H" on row kAddrY1 +
  // 3.
  if (text.size() > nameLen) {
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 2, text.substr(0, nameLen), attr);
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 3, text.substr(nameLen), attr);
  } else {
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 2, text, attr);
  }
}

// Gives -1 without a current address and 0 for an empty name. Otherwise it gives the first byte
// with only a-z raised, so bytes above 'z' come back unchanged.
int FirstCharOfCurrent(const store::AddressList& list) {
  if (!CurrentIsAddress(list)) return -1;
  std::string_view name = list.Slot(list.CurrentIndex).Name.view();
  int c = name.empty() ? 0 : static_cast<uint8_t>(name[0]);
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c;
}

}  // namespace

void MoveTo(store::AddressList& list, int index) {
  if (index == list.CurrentIndex || index < 1 || index > list.AddressCount) return;
  list.CurrentIndex = index;
  Show(list);
}

// Returns the current index when there is no later address in the selection, so passing the result
// to MoveTo then does nothing. With the all-groups bit set, the scan through InSelection is
// skipped.
int NextInSelection(const store::AddressList& list) {
  const int cur = list.CurrentIndex;
  if (cur >= list.AddressCount) return cur;
  if (AllGroups(list)) return cur + 1;
  for (int i = cur + 1; i <= list.AddressCount; ++i)
    if (InSelection(list, i)) return i;
  return cur;
}

int PreviousInSelection(const store::AddressList& list) {
  const int cur = list.CurrentIndex;
  if (cur <= 1) return cur;
  if (AllGroups(list)) return cur - 1;
  for (int i = cur - 1; i >= 1; --i)
    if (InSelection(list, i)) return i;
  return cur;
}

int FirstInSelection(const store::AddressList& list) {
  if (AllGroups(list)) return 1;
  for (int i = 1; i <= list.AddressCount; ++i)
    if (InSelection(list, i)) return i;
  return list.CurrentIndex;
}

// Relies on GroupStats being current (ToggleGroup recomputes it) and takes the largest last index
// of the filtered groups 1 to 10. With no filter bit or no member it returns 1.
int LastInSelection(const store::AddressList& list) {
  int last = 0;
  for (int g = 1; g <= 10; ++g)
    if ((list.GroupFilter & (1u << (g - 1))) != 0 && GroupStats[static_cast<size_t>(g)].last > last)
      last = GroupStats[static_cast<size_t>(g)].last;
  return last == 0 ? 1 : last;
}

void NextInitial(store::AddressList& list) {
  int c = FirstCharOfCurrent(list);
  if (c < 0 || c == 'Z') return;
  // An empty name (0) or any byte below 'A' starts the walk at 'A'.
  if (c < 'A') c = 'A' - 1;
  int found = 0;
  do {
    ++c;
    if (c > 0xFF) break;
    found = store::FindByInitial(list, static_cast<uint8_t>(c));
  } while (found == 0 && c <= 'Z');
  if (found > 0) MoveTo(list, found);
}

// Walks down through every byte to the blank, not only the letters, so from 'B' with no 'A' names
// it can land on names that begin with a digit or punctuation. An empty name (0) stops at once.
void PreviousInitial(store::AddressList& list) {
  int c = FirstCharOfCurrent(list);
  if (c < 0 || c == 'A') return;
  int found = 0;
  for (;;) {
    --c;
    if (c < 0x20) break;
    found = store::FindByInitial(list, static_cast<uint8_t>(c));
    if (found > 0) break;
  }
  if (found > 0) MoveTo(list, found);
}

void ToggleGroup(store::AddressList& list, int g) {
  if (!CurrentIsAddress(list)) return;
  store::AddressRecord& r = list.Slot(list.CurrentIndex);
  // XOR flips bit g - 1, so the same key adds and removes. The stats of group g are recomputed at
  // once so that LastInSelection stays right.
  store::SetGruppen(r, store::GetGruppen(r) ^ (1u << (g - 1)));
  ComputeGroupStats(list, g);
  DrawStatusMarks(list);
  list.DataModified = true;
}

void JumpMark(store::AddressList& list, int n) {
  if (!CurrentIsAddress(list)) return;
  const int target = list.JumpMarks[static_cast<size_t>(n)];
  // The jump comes first, so the mark test below applies to the address actually landed on.
  if (target != 0 && target != list.CurrentIndex) MoveTo(list, target);
  store::AddressRecord& r = list.Slot(list.CurrentIndex);
  // A mark n that is still free (target 0) is claimed for the current address, but only when that
  // address has no mark of its own yet.
  if (store::JumpMarkOf(r) == 0) {
    list.JumpMarks[static_cast<size_t>(n)] = list.CurrentIndex;
    store::SetJumpMark(r, n);
    list.DataModified = true;
    DrawStatusMarks(list);
  }
}

void ClearJumpMarksOfCurrent(store::AddressList& list) {
  const int i = list.CurrentIndex;
  if (i < 1 || i > list.AddressCount) return;
  // Every mark that points at the current address is cleared, not only the first one. Slot 0 of
  // JumpMarks is never used.
  for (int n = 1; n <= 7; ++n) {
    if (list.JumpMarks[static_cast<size_t>(n)] == i) {
      list.JumpMarks[static_cast<size_t>(n)] = 0;
      store::SetJumpMark(list.Slot(i), 0);
      list.DataModified = true;
    }
  }
  DrawStatusMarks(list);
}

QuickSearchState& QuickSearch() { return g_search; }

bool IsSearchChar(uint8_t c) {
  // Only capitals pass; a-z return false.
  if (c >= 'A' && c <= 'Z') return true;
  switch (c) {
    case ' ': case '+': case '-': case '.': case ',': case '\'':
    case 0xE1: case 0x8E: case 0x99: case 0x9A:
      return true;
    default:
      return false;
  }
}

void QuickSearchKey(store::AddressList& list, uint8_t key, bool backspace) {
  std::string& text = g_search.SearchText;
  // Backspace on an empty text is harmless: the empty text then finds nothing and no beep sounds.
  if (backspace) {
    if (!text.empty()) text.pop_back();
  } else if (text.size() < kMaxSearch) {
    text += static_cast<char>(key);
  }
  const int found = text.empty() ? 0 : store::FindByPrefix(list, text);
  if (found > 0) {
    // CurrentIndex is set directly rather than through MoveTo, so the name is redrawn even on the
    // same match and a shorter highlight after Backspace leaves no old characters behind.
    list.CurrentIndex = found;
    Show(list);
    ShowSearchHighlight(list);
  } else {
    if (!backspace) tui::Beep();
    // The current address stays, and the next key starts a new search.
    text.clear();
  }
}

}  // namespace screen
