// The group manager (Alt-G): the ten groups with their member counts; the
// user picks the set of groups that the main screen's moves visit.
#pragma once

#include <string_view>

namespace store {
struct AddressList;
}

namespace browse {

void GroupManager(store::AddressList& list);

// The "[DWIM-Funktion]" notice of a selection that fell back to all groups
// (German only).
void DwimNotice(std::string_view text);

}  // namespace browse
