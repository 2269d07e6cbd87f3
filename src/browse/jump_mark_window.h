// The jump-mark window (Alt-9): the seven marks with their addresses; a
// digit jumps, Alt-digit clears one mark, Alt-8 all of them.
#pragma once

namespace store {
struct AddressList;
}

namespace browse {

void JumpMarkWindow(store::AddressList& list);

}  // namespace browse
