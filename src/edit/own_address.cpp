/*
 * Asks whether the current address is the user's own, and on yes moves the own-address mark to it.
 */
#include "edit/address_form.h"

#include "platform/cp850.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace edit {

using namespace platform::literals;

bool MarkOwnAddress(store::AddressList& list) {
  tui::OpenWindow(10, 14, 70, 20, tui::Color(tui::kDialogColor));
  tui::WriteCentered(2,
                     tui::ByLanguage("Soll diese Adresse als \"eigene Adresse\" markiert werden ?",
                                     "Shall this address be marked as your \"own address\"?"),
                     tui::Color(tui::kDialogColor));
  if (!tui::AskYesNo(4)) return false;
  // All marks are cleared first, so afterwards only the current address carries the mark.
  for (int32_t i = 1; i <= list.AddressCount; ++i) store::SetOwnAddress(list.Slot(i), false);
  store::SetOwnAddress(list.Slot(list.CurrentIndex), true);
  return true;
}

}  // namespace edit
