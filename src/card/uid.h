// UIDs of addresses. The record has no room for one, so a UID is either
// remembered in the state file beside the data file (one line per address:
// UID, a hash of name and first name and a hash of the record) or, for an
// address the state does not know, derived from its name and first name, so
// that repeated exports give the same UID without writing anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "card/sync_state.h"
#include "store/address_list.h"

namespace card {

uint64_t Fnv64(std::string_view bytes, uint64_t h = 0xcbf29ce484222325ull);
std::string Hex64(uint64_t v);

// Hash of Name and Vorname as stored.
uint64_t NameKey(const store::AddressRecord& r);
// Hash of everything a vCard carries (Kennung and MemoDatei left out).
uint64_t RecordHash(const store::AddressRecord& r);
// "pelk-" and 16 hex digits from name, first name and the number of earlier
// addresses with the same name and first name.
std::string DerivedUid(const store::AddressRecord& r, int occurrence);

// The UID of every address 1..AddressCount (index 0 unused). A state entry
// with the same name key is taken, the one with the same record hash first;
// entry[i] is the index of the state entry taken, -1 if none.
struct UidAssignment {
  std::vector<std::string> uid;
  std::vector<int> entry;
};
UidAssignment AssignUids(const store::AddressList& list, const State& state);

}  // namespace card
