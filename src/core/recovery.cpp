#include "core/recovery.h"

#include <memory>
#include <string>

#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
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

void ShowListFull(size_t kept) {
  if (kept == 0) {
    tui::MessageBox("", {tui::ByLanguage("Keine weiteren Einträge möglich!"_cp, "No more entries possible!")}, false, 20,
                    10, 60, 16);
    return;
  }
  const std::string n = std::to_string(kept);
  if (tui::English()) {
    const std::string stay = n + (kept == 1 ? " entry stays" : " entries stay");
    tui::MessageBox("", {"No more entries possible!", stay, "in the journal for the next start."}, false, 20, 10, 60,
                    18);
  } else {
    const std::string stay = n + std::string(kept == 1 ? " Eintrag bleibt"_cp : " Einträge bleiben"_cp);
    tui::MessageBox("", {"Keine weiteren Einträge möglich!"_cp, stay, "für den nächsten Start im Journal."_cp}, false, 20,
                    10, 60, 18);
  }
}

// No more records than the list could ever take: a journal of any size
// must not exhaust the memory.
std::vector<store::AddressRecord> ReadJournal(const std::string& path) {
  std::string bytes;
  constexpr size_t kMostBytes = (static_cast<size_t>(store::MaxAddresses) + 1) * store::kRecordSize;
  if (!platform::ReadFileStart(path, kMostBytes, bytes)) return {};
  return store::JournalRecords(bytes);
}

}  // namespace

bool RecoverJournal(store::AddressList& list) {
  // A read-only copy runs beside the copy that holds the lock; the journal
  // is that copy's unsaved work.
  if (list.ReadOnlyMode) return false;
  // A copy writing beside the lock holder keeps a journal of its own; the
  // shared one is the lock holder's.
  if (!platform::HoldsInstanceLock() && platform::InstanceLockTaken(list.DataFileName)) store::UsePrivateJournal(true);
  if (store::UsesPrivateJournal()) return false;

  const std::vector<std::string> journals = store::LeftJournals(list);
  if (journals.empty()) return false;
  std::vector<store::AddressRecord> records;
  std::vector<std::string> others;  // journals of other copies
  for (const std::string& path : journals) {
    std::vector<store::AddressRecord> part = ReadJournal(path);
    records.insert(records.end(), part.begin(), part.end());
    if (path != store::JournalPath(list)) others.push_back(path);
  }
  // Nothing whole in them (an append that failed, a crash before the first
  // record): nothing to ask about.
  if (records.empty()) {
    for (const std::string& path : journals) platform::DeleteFile(path);
    return false;
  }
  if (!AskTakeOver()) {
    for (const std::string& path : journals) platform::DeleteFile(path);
    return false;
  }
  // The other copies' records join this copy's journal before their files go,
  // so that a crash in between loses none.
  if (!others.empty()) {
    std::vector<store::AddressRecord> moved;
    for (const std::string& path : others) {
      std::vector<store::AddressRecord> part = ReadJournal(path);
      moved.insert(moved.end(), part.begin(), part.end());
    }
    if (!moved.empty()) store::AppendRecordsToFile(store::JournalPath(list), moved);
    for (const std::string& path : others) platform::DeleteFile(path);
  }

  size_t taken = 0;
  while (taken < records.size() && list.AddressCount < store::MaxAddresses) {
    store::AddressRecord r = records[taken++];
    std::string note = "$$$" + r.User0.get();
    r.User0.assign_clean(note);
    ++list.AddressCount;
    list.Slots[static_cast<size_t>(list.AddressCount)] = std::make_unique<store::AddressRecord>(r);
  }
  // What the list cannot take stays in the journal over the next writes of
  // the data file.
  const size_t kept = records.size() - taken;
  store::KeepInJournal(std::vector<store::AddressRecord>(records.begin() + static_cast<long>(taken), records.end()));
  // Said whenever the journal filled the list, even when nothing was left over.
  if (list.AddressCount >= store::MaxAddresses) ShowListFull(kept);

  // The journal stays until the data file has been written (WriteAddressFile
  // deletes it): the records taken are only in memory so far, and a second
  // crash must not lose them.
  if (list.AddressCount > 0) store::SortAddresses(list, 1, list.AddressCount);
  list.OwnAddressIndex = store::FindOwnAddress(list);
  list.DataModified = true;
  return taken > 0;
}

}  // namespace core
