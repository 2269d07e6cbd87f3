// "*": the jump to the user's own address, and the error box shown when no
// address is marked as the own one.
#pragma once

namespace store {
struct AddressList;
}

namespace screen {

void GotoOwnAddress(store::AddressList& list);
// "[Fehler]" with "Keine eigene Adresse markiert!": beeps, waits for a key.
void NoOwnAddressError();

}  // namespace screen
