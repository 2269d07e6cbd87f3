// The menu of the nine configured external programs (Ctrl-H).
#pragma once

namespace store {
struct AddressList;
}

namespace shell {

// Shows the SHELL entries; a digit runs its entry with the fields of the
// current address and rebuilds the main screen afterwards.
void ShellMenu(store::AddressList& list);

}  // namespace shell
