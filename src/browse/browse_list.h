// The browse list (F2): all addresses, one line each, in a scrolling window
// with a highlight bar in place of the address window.
#pragma once

namespace store {
struct AddressList;
}

namespace browse {

// Enter keeps the highlighted address as the current one, Esc restores the
// one current before; returns with the address window drawn again.
void BrowseList(store::AddressList& list);

}  // namespace browse
