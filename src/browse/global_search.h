// The global search (F7, Alt-S): a search word with wildcards, looked for in
// all 18 fields of every address; each matching field is one stop, shown as
// the current address with the field highlighted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace store {
struct AddressList;
}

namespace browse {

// The pattern of the last search (upper case, framed by '*'); kept for the
// whole run.
struct SearchState {
  std::string LastSearchWord;
};
SearchState& Search();

// A stop of the walk: address index, field number (0 = Name … 17 = User2 in
// form order) and the upper-cased field text. Returns whether to go on.
using SearchHit = std::function<bool(int index, int field, std::string_view text)>;

// The command: asks for the search word, then runs SearchAddresses.
void GlobalSearch(store::AddressList& list);

// Every field of every address in list order, regardless of the group
// selection; onHit for each field whose whole text fits the pattern. Beeps
// when the walk ends without the user stopping it. Returns false when onHit
// ended the search.
bool SearchAddresses(store::AddressList& list, std::string_view pattern, const SearchHit& onHit);
// The same with ShowSearchHit as the stop.
bool SearchAddresses(store::AddressList& list, std::string_view pattern);

// One stop on screen: the address becomes current and is shown, the field
// text is written over the field in the dialog colour, and the user answers
// abort (A, Esc) or go on (W; R in English).
bool ShowSearchHit(store::AddressList& list, int index, int field, std::string_view text);

}  // namespace browse
