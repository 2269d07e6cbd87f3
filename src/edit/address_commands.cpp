/*
 * Carries out the main screen's commands on whole addresses in a store::AddressList. Each command
 * that changes data first refuses in read-only mode. It then calls the edit form or store
 * functions, recomputes group statistics and the own-address index, and redraws the current
 * address. CurrentIndex is the shared state that all of them read and move, and commands needing
 * an address return quietly when it is outside 1..AddressCount. DeleteAddress asks through
 * AskDeleteAddress and afterwards moves CurrentIndex back to an address inside the active group
 * selection.
 */
#include "edit/address_commands.h"

#include "core/config.h"
#include "core/log.h"
#include "core/read_only.h"
#include "edit/address_form.h"
#include "notes/memo_commands.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "screen/navigation.h"
#include "store/address_list.h"
#include "store/deleted_file.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace edit {

namespace {

void Show(const store::AddressList& list) {
  screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
}

// Only slots 1 to AddressCount are addresses, so 0 or a larger index means there is no current
// address to act on.
bool CurrentIsAddress(const store::AddressList& list) {
  return list.CurrentIndex >= 1 && list.CurrentIndex <= list.AddressCount;
}

}  // namespace

void InsertAddress(store::AddressList& list) {
  if (list.ReadOnlyMode) {
    core::ShowReadOnlyNotice(list);
    return;
  }
  // The free space must exceed the size of the whole list plus one more record, not just one
  // record. With 99 addresses it needs more than 100 × kRecordSize bytes.
  const uint64_t needed = (static_cast<uint64_t>(list.AddressCount) + 1) * store::kRecordSize;
  const auto free = platform::FreeBytes(list.DataFileName);
  // An unknown free-space value counts as too little, so the insert is refused.
  const bool spaceOk = free.has_value() && *free > needed;
  if (list.AddressCount + 1 <= store::MaxAddresses && spaceOk) {
    NewAddress(list);
    // The sorted insertion can shift the own address, so its index is found again before
    // redrawing.
    list.OwnAddressIndex = store::FindOwnAddress(list);
    screen::ComputeAllGroupStats(list);
    Show(list);
    screen::DrawKeyBar(screen::KeyBarMain);
    return;
  }
  // When both limits are hit, the disk-space message is the one shown.
  std::string_view text = !spaceOk ? tui::ByLanguage("Nicht mehr genügend Disk - Speicher!"_cp,
                                                     "Not enought disk - space!"_cp)
                                   : tui::ByLanguage("Keine weiteren Einträge möglich!"_cp,
                                                     "No more entries possible!"_cp);
  tui::MessageBox("", {text}, true, 20, 10, 60, 16);
}

void EditCurrent(store::AddressList& list) {
  if (list.ReadOnlyMode) {
    core::ShowReadOnlyNotice(list);
    return;
  }
  if (!CurrentIsAddress(list)) return;
  EditAddress(list);
  screen::ComputeAllGroupStats(list);
  // After an edit the quick-search text starts empty again.
  screen::QuickSearch().SearchText.clear();
  Show(list);
  screen::DrawKeyBar(screen::KeyBarMain);
}

bool AskDeleteAddress(const store::AddressList& list) {
  if (!CurrentIsAddress(list)) return false;
  const std::string name = list.Slot(list.CurrentIndex).Name.get();
  const int n = static_cast<int>(name.size());
  const int rows = tui::ScreenRows();
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  // The window grows with the name and keeps it centred. For a 7-character name it spans columns
  // 20-3=17 to 55+3+1=59, with the odd remainder added on the right.
  tui::OpenWindow(20 - n / 2, rows - 9, 55 + n / 2 + (n % 2), rows - 3, dialog);
  std::string_view before = tui::ByLanguage("Soll "_cp, "Really delete "_cp);
  std::string_view after = tui::ByLanguage(" wirklich gelöscht werden?"_cp, "?"_cp);
  tui::WriteAt(2, 2, before, dialog);
  tui::WriteAt(2 + static_cast<int>(before.size()), 2, name, accent);
  tui::WriteAt(2 + static_cast<int>(before.size() + name.size()), 2, after, dialog);
  tui::WriteHotkeysCentered(4, tui::ByLanguage("[J^]a [N^]ein"_cp, "[Y^]es [N^]o"_cp), accent);
  tui::Beep();
  // Del counts as yes along with the normal yes key, so pressing Del twice deletes the address.
  const bool yes = tui::ReadAnswer(false, keys::kDel, true) == tui::Answer::Yes;
  tui::CloseWindow();
  return yes;
}

void DeleteAddress(store::AddressList& list) {
  if (list.ReadOnlyMode) {
    core::ShowReadOnlyNotice(list);
    return;
  }
  // A list with one address, or none, is never emptied.
  if (list.AddressCount <= 1) {
    if (tui::English())
      tui::MessageBox("",
                      {"If you delete the last address in your address"_cp,
                       "manager, this program will be useless, so let's"_cp, "keep the last one, ok?"_cp},
                      true, 12, 9, 68, 17);
    else
      tui::MessageBox("",
                      {"Wenn Du diese Adresse auch noch löschst, scheint"_cp,
                       "die Adressen Verwaltung ziemlich sinnlos zu sein,"_cp,
                       "also lassen wir die letzte Adresse stehen, OK?"_cp},
                      true, 12, 9, 68, 17);
    return;
  }
  if (!AskDeleteAddress(list)) return;

  // The deletion itself: its memo file (asked once more), log, keep a copy,
  // take it out of the list.
  notes::DeleteMemo(list, list.CurrentIndex);
  // r refers to the current slot only until RemoveCurrentAddress, so the log line and the kept
  // copy must be made before that call.
  const store::AddressRecord& r = list.Slot(list.CurrentIndex);
  list.DataModified = true;
  core::LogAction(std::string("│ Loesche "_cp) + r.Name.get() + " " + r.Vorname.get());
  if (core::TheConfig().KEEPDELADR) store::KeepDeletedAddress(r);
  store::RemoveCurrentAddress(list);

  // Every group's members moved by one, not only the selected ones.
  screen::ComputeAllGroupStats(list);
  // If the deletion left the selected groups with no member, the filter falls back to all groups
  // and the index restarts at 1.
  if (screen::SelectionEmpty(list)) {
    list.GroupFilter = store::kAllGroups;
    list.CurrentIndex = 1;
    screen::GroupsEmptiedNotice();
  }
  list.OwnAddressIndex = store::FindOwnAddress(list);
  // With the all-groups bit set every address is in the selection, so one step back is enough.
  // Otherwise the loop steps back past addresses outside the selection and stops at 0.
  if ((list.GroupFilter & store::kGroupAllBit) != 0) {
    --list.CurrentIndex;
  } else {
    do {
      --list.CurrentIndex;
    } while (list.CurrentIndex > 0 && !screen::InSelection(list, list.CurrentIndex));
  }
  // Deleting the last address can leave the index one past the new end, so it is clamped to
  // AddressCount.
  if (list.CurrentIndex > list.AddressCount) list.CurrentIndex = list.AddressCount;
  // Deleting the first address leaves the index at 0; the first address of the selection takes its
  // place.
  if (list.CurrentIndex <= 0) {
    list.CurrentIndex = 1;
    list.CurrentIndex = screen::FirstInSelection(list);
  }
  Show(list);
}

void MarkOwn(store::AddressList& list) {
  if (!CurrentIsAddress(list)) return;
  if (MarkOwnAddress(list)) {
    list.OwnAddressIndex = store::FindOwnAddress(list);
    Show(list);
    list.DataModified = true;
  }
}

void RemindOwnAddress() {
  if (tui::English())
    tui::MessageBox("", {"Still no address marked as your own address."_cp, "Please use Alt-E to mark your address."_cp},
                    true, 12, 9, 68, 16);
  else
    tui::MessageBox("",
                    {"Noch immer keine Adresse als eigene Adresse"_cp,
                     "markiert. Bitte mit Alt-E Deine Adresse markieren."_cp},
                    true, 12, 9, 68, 16);
}

}  // namespace edit
