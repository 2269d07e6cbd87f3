/*
 * Edits an address record in place through the form's fields, and runs the Enter and Ins commands
 * built on that form. RunAddressForm loops over the 18 FormFields one field at a time. It converts
 * each text into the record (capitalised, collation key or parsed birthday) and moves forward or
 * back by the exit key until the form is saved or ended. EditAddress and NewAddress wrap the form.
 * They keep a copy to restore or drop the slot on discard, then log, journal, sort or insert, may
 * write the data file at once, and find the current and own indexes again before redrawing.
 */
#include "edit/address_form.h"

#include <memory>
#include <string>

#include "core/config.h"
#include "core/data_file.h"
#include "core/log.h"
#include "edit/birthday.h"
#include "edit/capitalize.h"
#include "edit/form_fields.h"
#include "edit/same_address.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace edit {

using namespace platform::literals;

namespace {

// Inside of the address window of the main screen.
constexpr tui::Rect kAddressInside{7, 5, 73, 17};
// Also used after a rejected date and after a save exit, so that the loop's break then depends
// only on form.save.
constexpr uint8_t kNoExit = 0xFF;  // stay on the field

// Capitalize applies only while GROSSBUCHSTABE is set. Raise stores the list's collation key of
// the text instead of the text as typed.
std::string Converted(const FormField& f, const std::string& text) {
  switch (f.conversion) {
    case Conversion::Capitalize:
      return core::TheConfig().GROSSBUCHSTABE ? CapitalizeWords(text) : text;
    case Conversion::Raise:
      return store::CollationKey(text);
    default:
      return text;
  }
}

void NameMissing() {
  tui::OpenCenteredWindow(40, 6, 0, tui::Color(tui::kDialogColor));
  tui::WriteCentered(2,
                     tui::ByLanguage("Der \"Name\" MUSS eingegeben werden!",
                                     "You must give the \"Name\" field!"),
                     tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(4, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

// The question after Esc on a changed address; it exists only in German.
// N ends the form without saving, J saves, Esc goes back to the fields.
FormOutcome AskSaveChanges() {
  tui::OpenCenteredWindow(45, 6, 0, tui::Color(tui::kDialogColor), "[Achtung]");
  tui::WriteCentered(2, "Adresse wurde geändert. Daten speichern?"_cp, tui::Color(tui::kDialogColor));
  tui::WriteHotkeysCentered(4, "[J^]a [N^]ein", tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  const tui::Answer answer = tui::ReadAnswer(true);
  tui::CloseWindow();
  // Esc gives neither answer, so end and save are both false and the field loop goes on.
  return FormOutcome{answer == tui::Answer::No, answer == tui::Answer::Yes};
}

// SOFORTSICHERN: the data file is written after every saved edit. In
// read-only mode nothing is written and the change stays pending.
void SaveAtOnce(store::AddressList& list) {
  if (core::WriteAddressFile(list, false)) list.DataModified = false;
}

void RecountSelectedGroups(const store::AddressList& list) {
  // Group g is bit g-1 of the filter. A filter of 0x005 recounts groups 1 and 3.
  for (int g = 1; g <= 10; ++g)
    if (list.GroupFilter & (1u << (g - 1))) screen::ComputeGroupStats(list, g);
}

bool ValidIndex(const store::AddressList& list, int i) {
  // A slot may hold no record, so a null pointer also makes the index invalid.
  return i >= 1 && i <= list.AddressCount && list.Slots[size_t(i)];
}

void Show(const store::AddressList& list, int index, int slot) {
  if (ValidIndex(list, index)) screen::ShowAddress(list, index, tui::Color(slot));
}

}  // namespace

void InstallFieldEditorHooks() {
  tui::FieldEditorState& st = tui::FieldEditor();
  st.DrawContinueBar = [] { screen::DrawKeyBar(screen::KeyBarContinue); };
  st.DrawBarAfterHelp = [] { screen::DrawKeyBar(screen::KeyBarEditForm); };
}

FormOutcome RunAddressForm(store::AddressList& list) {
  InstallFieldEditorHooks();
  FormOutcome form;
  store::AddressRecord& rec = list.Slot(list.CurrentIndex);
  // This unchanged copy is what Esc compares against to decide whether to ask about saving.
  const store::AddressRecord copy = rec;
  const uint8_t editAttr = tui::Color(tui::kEditColor);
  const auto& fields = FormFields();

  screen::DrawKeyBar(screen::KeyBarEditForm);
  tui::SetTextWindow(kAddressInside);
  int field = 0;
  for (;;) {
    const FormField& f = fields[size_t(field)];
    tui::FieldResult r = tui::EditField(f.x, f.y, f.w, editAttr, true);
    uint8_t exit = r.exit;
    // The outcome is computed again from every field's exit, so only the last exit decides.
    form = FormOutcome{tui::EndsEditing(exit), exit == tui::ExitSave};
    // A rejected date empties the field and keeps the cursor on it. Either way, the stored value
    // is rewritten padded to the field width so no typed leftovers stay visible. For example,
    // "1.2" in 2024 shows as "01.02.2024".
    if (f.conversion == Conversion::Date) {
      std::optional<std::string> date = ParseBirthday(r.text, platform::Now().year);
      if (!date) {
        ShowDateError();
        f.set(rec, "");
        exit = kNoExit;
      } else {
        f.set(rec, *date);
      }
      tui::WriteAt(f.x, f.y, f.get(rec) + tui::Replicate(f.w - int(f.get(rec).size()), ' '), editAttr);
    } else {
      f.set(rec, Converted(f, r.text));
    }
    // A save exit does not move to another field, because the save decision is already held in
    // form.
    if (exit == tui::ExitSave) exit = kNoExit;

    // Next and Enter go forward and any other moving exit goes back, both wrapping: forward from
    // entry 17 goes to 0, and back from 0 goes to 17.
    if (exit == tui::ExitNext || exit == tui::ExitEnter)
      field = (field + 1) % kFormFields;
    else if (exit != kNoExit)
      field = (field + kFormFields - 1) % kFormFields;

    const bool nameEmpty = rec.Name.empty();
    // A save with an empty Name is refused: the form returns to field 0 with a notice, and the
    // break below fails because nameEmpty is true.
    if (form.end && exit == kNoExit && nameEmpty) {
      field = 0;
      NameMissing();
    }
    // Ending a changed record asks first, and the answer replaces form: J turns this into a save,
    // N into a discard, and Esc stays in the form.
    if (form.end && !form.save && !SameAddressText(rec, copy)) {
      field = 0;
      form = AskSaveChanges();
    }
    // The loop ends on a save with a Name, or on an end whose exit was not turned into kNoExit,
    // such as Esc or the N answer.
    if ((form.save && !nameEmpty) || (form.end && exit != kNoExit)) break;
  }
  tui::HideCursor();
  screen::DrawKeyBar(screen::KeyBarMain);
  return form;
}

void EditAddress(store::AddressList& list) {
  const int32_t index = list.CurrentIndex;
  store::AddressRecord* rec = list.Slots[size_t(index)].get();
  // Restored on discard. The comparison after the form also uses it to see whether anything
  // changed.
  const store::AddressRecord backup = *rec;
  screen::ShowAddressFields(list, index, tui::Color(tui::kEditColor));
  const FormOutcome form = RunAddressForm(list);
  if (form.end && !form.save) *rec = backup;

  // The key is taken before sorting so the record can be found again after the sort has moved it.
  const std::string key = rec->Name.get() + rec->Vorname.get();
  if (!SameAddressText(*rec, backup)) {
    list.DataModified = true;
    core::LogAction(std::string("│ Bearbeite "_cp) + rec->Name.get() + " " + rec->Vorname.get());
    store::AppendJournal(list, *rec);
    store::SortAddresses(list, 1, list.AddressCount);
    if (core::TheConfig().SOFORTSICHERN) SaveAtOnce(list);
  }
  // If the prefix search finds nothing, the loop below finds the record by comparing pointers.
  int32_t found = store::FindByPrefix(list, key);
  if (found == 0) {
    // Outside the group selection: keep the edited address current.
    for (int32_t i = 1; i <= list.AddressCount; ++i)
      if (list.Slots[size_t(i)].get() == rec) found = i;
  }
  list.CurrentIndex = found;
  list.OwnAddressIndex = store::FindOwnAddress(list);
  Show(list, list.CurrentIndex, tui::kScreenColor);
}

void NewAddress(store::AddressList& list) {
  const int32_t remembered = list.CurrentIndex;
  const int32_t slot = list.AddressCount + 1;
  // With a full list nothing is changed, and no form is shown.
  if (slot > store::MaxAddresses) return;
  list.Slots[size_t(slot)] = std::make_unique<store::AddressRecord>();
  list.AddressCount = slot;
  list.CurrentIndex = slot;
  store::AddressRecord& rec = list.Slot(slot);
  screen::ShowAddress(list, slot, tui::Color(tui::kEditColor));
  const FormOutcome form = RunAddressForm(list);
  // The new address joins the selected groups. A record holds only groups 1
  // to 9 (bits 0 to 8): the all-groups bit is no membership, so with all
  // groups alone selected it joins none.
  store::SetGruppen(rec, list.GroupFilter & 0x1FFu);

  if (form.end && !form.save) {
    // Discarding frees the new record and restores the count and the previous current index.
    list.Slots[size_t(slot)].reset();
    list.AddressCount = slot - 1;
    list.CurrentIndex = remembered;
    Show(list, list.CurrentIndex, tui::kScreenColor);
    return;
  }
  core::LogAction(std::string("│ Neue Adresse "_cp) + rec.Name.get() + " " + rec.Vorname.get());
  store::AppendJournal(list, rec);
  // InsertSorted moves the new record into its sorted place and returns its index, which becomes
  // current.
  list.CurrentIndex = store::InsertSorted(list);
  // Only the selected groups are recounted, because the new address joined just those.
  RecountSelectedGroups(list);
  list.DataModified = true;
  if (core::TheConfig().SOFORTSICHERN) SaveAtOnce(list);
  // The insertion may have moved the own address; the counter's "*" must
  // follow it before the address is shown.
  list.OwnAddressIndex = store::FindOwnAddress(list);
  Show(list, list.CurrentIndex, tui::kScreenColor);
}

}  // namespace edit
