/*
 * Jumps to the address marked as the user's own, or reports in an error box that none is marked.
 */
#include "screen/own_address_jump.h"

#include "platform/cp850.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

void GotoOwnAddress(store::AddressList& list) {
  const int own = list.OwnAddressIndex;
  // An index of 0 or beyond the count means that no own address is marked.
  if (own < 1 || own > list.AddressCount) {
    NoOwnAddressError();
    return;
  }
  // Already there: nothing is redrawn.
  if (own == list.CurrentIndex) return;
  list.CurrentIndex = own;
  ShowAddress(list, own, tui::Color(tui::kScreenColor));
}

void NoOwnAddressError() {
  tui::MessageBox("[Fehler]", {tui::ByLanguage("Keine eigene Adresse markiert!"_cp, "No own address marked!"_cp)}, true,
                  20, 10, 60, 16);
}

}  // namespace screen
