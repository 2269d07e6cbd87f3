#include "screen/navigation.h"

#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace screen {

namespace {

QuickSearchState g_search;

constexpr size_t kMaxSearch = 40;

bool AllGroups() { return (store::GroupFilter & store::kGroupAllBit) != 0; }

void Show() { ShowAddress(store::CurrentIndex, tui::Color(tui::kScreenColor)); }

bool CurrentIsAddress() { return store::CurrentIndex >= 1 && store::CurrentIndex <= store::AddressCount; }

// The typed text over the name in the dialog colour.
void ShowSearchHighlight() {
  if (!CurrentIsAddress()) return;
  const std::string& text = g_search.SearchText;
  const size_t nameLen = store::Slot(store::CurrentIndex).Name.size();
  const uint8_t attr = tui::Color(tui::kDialogColor);
  if (text.size() > nameLen) {
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 2, text.substr(0, nameLen), attr);
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 3, text.substr(nameLen), attr);
  } else {
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 2, text, attr);
  }
}

int FirstCharOfCurrent() {
  if (!CurrentIsAddress()) return -1;
  std::string_view name = store::Slot(store::CurrentIndex).Name.view();
  int c = name.empty() ? 0 : static_cast<uint8_t>(name[0]);
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c;
}

}  // namespace

void MoveTo(int index) {
  if (index == store::CurrentIndex || index < 1 || index > store::AddressCount) return;
  store::CurrentIndex = index;
  Show();
}

int NextInSelection() {
  const int cur = store::CurrentIndex;
  if (cur >= store::AddressCount) return cur;
  if (AllGroups()) return cur + 1;
  for (int i = cur + 1; i <= store::AddressCount; ++i)
    if (InSelection(i)) return i;
  return cur;
}

int PreviousInSelection() {
  const int cur = store::CurrentIndex;
  if (cur <= 1) return cur;
  if (AllGroups()) return cur - 1;
  for (int i = cur - 1; i >= 1; --i)
    if (InSelection(i)) return i;
  return cur;
}

int FirstInSelection() {
  if (AllGroups()) return 1;
  for (int i = 1; i <= store::AddressCount; ++i)
    if (InSelection(i)) return i;
  return store::CurrentIndex;
}

int LastInSelection() {
  int last = 0;
  for (int g = 1; g <= 10; ++g)
    if ((store::GroupFilter & (1u << (g - 1))) != 0 && GroupStats[static_cast<size_t>(g)].last > last)
      last = GroupStats[static_cast<size_t>(g)].last;
  return last == 0 ? 1 : last;
}

void NextInitial() {
  int c = FirstCharOfCurrent();
  if (c < 0 || c == 'Z') return;
  if (c < 'A') c = 'A' - 1;
  int found = 0;
  do {
    ++c;
    if (c > 0xFF) break;
    found = store::FindByInitial(store::TheList, static_cast<uint8_t>(c));
  } while (found == 0 && c <= 'Z');
  if (found > 0) MoveTo(found);
}

void PreviousInitial() {
  int c = FirstCharOfCurrent();
  if (c < 0 || c == 'A') return;
  int found = 0;
  for (;;) {
    --c;
    if (c < 0x20) break;
    found = store::FindByInitial(store::TheList, static_cast<uint8_t>(c));
    if (found > 0) break;
  }
  if (found > 0) MoveTo(found);
}

void ToggleGroup(int g) {
  if (!CurrentIsAddress()) return;
  store::AddressRecord& r = store::Slot(store::CurrentIndex);
  store::SetGruppen(r, store::GetGruppen(r) ^ (1u << (g - 1)));
  ComputeGroupStats(g);
  DrawStatusMarks();
  store::DataModified = true;
}

void JumpMark(int n) {
  if (!CurrentIsAddress()) return;
  const int target = store::JumpMarks[static_cast<size_t>(n)];
  if (target != 0 && target != store::CurrentIndex) MoveTo(target);
  store::AddressRecord& r = store::Slot(store::CurrentIndex);
  if (store::JumpMarkOf(r) == 0) {
    store::JumpMarks[static_cast<size_t>(n)] = store::CurrentIndex;
    store::SetJumpMark(r, n);
    store::DataModified = true;
    DrawStatusMarks();
  }
}

void ClearJumpMarksOfCurrent() {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return;
  for (int n = 1; n <= 7; ++n) {
    if (store::JumpMarks[static_cast<size_t>(n)] == i) {
      store::JumpMarks[static_cast<size_t>(n)] = 0;
      store::SetJumpMark(store::Slot(i), 0);
      store::DataModified = true;
    }
  }
  DrawStatusMarks();
}

QuickSearchState& QuickSearch() { return g_search; }

bool IsSearchChar(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  switch (c) {
    case ' ': case '+': case '-': case '.': case ',': case '\'':
    case 0xE1: case 0x8E: case 0x99: case 0x9A:
      return true;
    default:
      return false;
  }
}

void QuickSearchKey(uint8_t key, bool backspace) {
  std::string& text = g_search.SearchText;
  if (backspace) {
    if (!text.empty()) text.pop_back();
  } else if (text.size() < kMaxSearch) {
    text += static_cast<char>(key);
  }
  const int found = text.empty() ? 0 : store::FindByPrefix(store::TheList, text);
  if (found > 0) {
    store::CurrentIndex = found;
    Show();
    ShowSearchHighlight();
  } else {
    if (!backspace) tui::Beep();
    text.clear();
  }
}

}  // namespace screen
