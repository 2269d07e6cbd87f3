// Members of the ten groups (group 10 is every address) and the test whether
// an address lies in the current group selection.
#pragma once

#include <array>
#include <cstdint>

namespace store {
struct AddressList;
}

namespace screen {

struct GroupStat {
  int32_t first = 0;  // index of the first member, 0 if none
  int32_t last = 0;   // index of the last member, 0 if none
  int32_t count = 0;  // number of members
};

// Entries 1 to 10 are used.
extern std::array<GroupStat, 11> GroupStats;

void ComputeGroupStats(const store::AddressList& list, int g);
void ComputeAllGroupStats(const store::AddressList& list);
// True when no selected group has a member.
bool SelectionEmpty(const store::AddressList& list);
// Whether address `index` lies in the list's GroupFilter.
bool InSelection(const store::AddressList& list, int index);

// Notice after a deletion emptied the selection (German only).
void GroupsEmptiedNotice();


}  // namespace screen
