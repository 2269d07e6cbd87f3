/*
 * Appends a copy of the current address at the end of the list and sorts it into place. It then
 * refreshes everything that depends on positions and groups: the own address index, the group
 * statistics and the status marks.
 */
#include "browse/duplicate_address.h"

#include <memory>

#include "browse/list_lines.h"
#include "core/log.h"
#include "core/read_only.h"
#include "platform/cp850.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"

using namespace platform::literals;

namespace browse {

void DuplicateAddress(store::AddressList& list) {
  if (!IsAddress(list, list.CurrentIndex)) return;
  if (list.ReadOnlyMode) {
    core::ShowReadOnlyNotice(list);
    return;
  }
  // Checked first, so that the slot AddressCount + 1 written below stays within MaxAddresses.
  if (list.AddressCount >= store::MaxAddresses) {
    tui::MessageBox("", {tui::ByLanguage("Keine weiteren Einträge möglich!"_cp, "No more entries possible!"_cp)}, true,
                    20, 10, 60, 16);
    return;
  }

  auto copy = std::make_unique<store::AddressRecord>(list.Slot(list.CurrentIndex));
  copy->MemoDatei.assign_clean("");
  copy->Kennung = 0;
  // Built before the move, while copy still owns the record.
  const std::string what = copy->Name.get() + " " + copy->Vorname.get();
  list.Slots[static_cast<size_t>(list.AddressCount) + 1] = std::move(copy);
  ++list.AddressCount;
  core::LogAction(std::string("│ Adresse kopiert "_cp) + what);

  // The copy starts as the last record. Sorting from the current index to the end brings it next
  // to its original.
  store::SortAddresses(list, list.CurrentIndex, list.AddressCount);
  list.DataModified = true;
  // The sort may exchange the address with its copy, and the copy joins the
  // groups of its original.
  list.OwnAddressIndex = store::FindOwnAddress(list);
  screen::ComputeAllGroupStats(list);

  tui::InfoBox("[ad+ad=2ad]", tui::ByLanguage("Addresse kopiert"_cp, "Address doubled"_cp), 25, 10, 55, 14);
  screen::DrawStatusMarks(list);
}

}  // namespace browse
