#include "screen/group_stats.h"

namespace screen {

std::array<GroupStat, 11> GroupStats{};

void ComputeGroupStats(int) {}
void ComputeAllGroupStats() {}
bool SelectionEmpty() { return false; }
bool InSelection(int) { return true; }
void GroupsEmptiedNotice() {}

}  // namespace screen
