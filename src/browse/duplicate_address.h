// Alt-K: a copy of the current address as the start of a similar one.
#pragma once

namespace store {
struct AddressList;
}

namespace browse {

// The copy has no memo file, is not the own address and has no jump mark;
// it is sorted in next to the address it was made from. Refused in
// read-only mode and when the list is full.
void DuplicateAddress(store::AddressList& list);

}  // namespace browse
