#include "core/recovery.h"

#include <memory>
#include <string>

#include "platform/cp850.h"
#include "platform/files.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

using namespace platform::literals;

namespace {

// J answers yes; N and Esc no. Only German: the question exists in German only.
bool AskTakeOver() {
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenWindow(10, 6, 70, 16, dialog, "[Oops]");
  tui::WriteCentered(2, "Habe Einträge gefunden, die neu geschrieben oder geändert"_cp, dialog);
  tui::WriteCentered(3, "wurden, und unter Umständen noch nicht im Datenbestand"_cp, dialog);
  tui::WriteCentered(4, "enthalten sind. Wenn die Einträge übernommen werden,"_cp, dialog);
  tui::WriteCentered(5, "wird `$$$` im Notizfeld vorangestellt."_cp, dialog);
  tui::WriteCentered(7, "Sollen die Einträge übernommen werden?"_cp, dialog);
  tui::SetTextAttr(dialog);
  return tui::AskYesNo(8, true);
}

void ShowListFull() {
  tui::MessageBox("", {tui::ByLanguage("Keine weiteren Einträge möglich!"_cp, "No more entries possible!")}, false, 20,
                  10, 60, 16);
}

}  // namespace

bool RecoverJournal(store::AddressList& list) {
  // A read-only copy runs beside the copy that holds the lock; the journal
  // is that copy's unsaved work.
  if (list.ReadOnlyMode) return false;
  if (!store::JournalExists(list)) return false;
  if (!AskTakeOver()) {
    store::DeleteJournal(list);
    return false;
  }
  std::string bytes;
  // No more records than the list could ever take: a journal of any size
  // must not exhaust the memory.
  constexpr size_t kMostBytes = (static_cast<size_t>(store::MaxAddresses) + 1) * store::kRecordSize;
  if (!platform::ReadFileStart(store::JournalPath(list), kMostBytes, bytes)) return false;

  std::vector<store::AddressRecord> records = store::JournalRecords(bytes);
  size_t taken = 0;
  while (taken < records.size() && list.AddressCount < store::MaxAddresses) {
    store::AddressRecord r = records[taken++];
    std::string note = "$$$" + r.User0.get();
    r.User0.assign_clean(note);
    ++list.AddressCount;
    list.Slots[static_cast<size_t>(list.AddressCount)] = std::make_unique<store::AddressRecord>(r);
  }
  // Said whenever the journal filled the list, even when nothing was left over.
  if (!records.empty() && list.AddressCount >= store::MaxAddresses) ShowListFull();

  // The journal stays until the data file has been written (WriteAddressFile
  // deletes it): the records taken are only in memory so far, and a second
  // crash must not lose them.
  if (list.AddressCount > 0) store::SortAddresses(list, 1, list.AddressCount);
  list.OwnAddressIndex = store::FindOwnAddress(list);
  list.DataModified = true;
  return taken > 0;
}

}  // namespace core
