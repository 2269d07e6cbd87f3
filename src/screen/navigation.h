// Moves through the list on the main screen: within the group selection, by
// initial, to the jump marks; the group toggles and the quick search.
#pragma once

#include <cstdint>
#include <string>

namespace store {
struct AddressList;
}

namespace screen {

// Moves to index when it differs from the current one and shows it.
void MoveTo(store::AddressList& list, int index);

int NextInSelection(const store::AddressList& list);
int PreviousInSelection(const store::AddressList& list);
int FirstInSelection(const store::AddressList& list);
int LastInSelection(const store::AddressList& list);

// PgDn / PgUp: next or previous initial that has an address.
void NextInitial(store::AddressList& list);
void PreviousInitial(store::AddressList& list);

// Ctrl-F<g>: the current address joins or leaves group g.
void ToggleGroup(store::AddressList& list, int g);
// Alt-1 .. Alt-7: to jump mark n; a free mark is set on the current address.
void JumpMark(store::AddressList& list, int n);
// Alt-8: the current address loses its jump marks.
void ClearJumpMarksOfCurrent(store::AddressList& list);

// ---------------------------------------------------------------- quick search
inline constexpr int kSearchTimeoutMs = 5000;
// The typed text, at most 40 characters.
struct QuickSearchState {
  std::string SearchText;
};
QuickSearchState& QuickSearch();
// Letters, blank, + - . , ' and the upper-case umlauts and ß.
bool IsSearchChar(uint8_t key);
// One typed key (or Backspace): moves to the first match and marks the
// typed text over the name; no match beeps and forgets the text.
void QuickSearchKey(store::AddressList& list, uint8_t key, bool backspace);

}  // namespace screen
