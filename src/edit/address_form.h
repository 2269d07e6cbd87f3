// The address edit form: the fields of the address window edited in place,
// plus the commands of the main loop that use it.
#pragma once

namespace store {
struct AddressList;
}

namespace edit {

// How the edit form was left.
struct FormOutcome {
  bool end = false;   // Esc, Alt-S, Ctrl-Enter, or N to the save question
  bool save = false;  // Alt-S, Ctrl-Enter, or J to the save question
};

// The field loop over the current address (the list's slot CurrentIndex).
// Edits the record in place: save set = keep, end set and save clear = discard.
FormOutcome RunAddressForm(store::AddressList& list);

// Enter on the main screen: edit the current address, journal, sort, save
// at once with SOFORTSICHERN, make the edited address current and show it.
// Sets OwnAddressIndex itself.
void EditAddress(store::AddressList& list);

// Ins on the main screen (after the count and disk-space checks): append an
// empty address, run the form, insert it sorted or drop it. The caller sets
// OwnAddressIndex = FindOwnAddress afterwards.
void NewAddress(store::AddressList& list);

// Alt-E: asks whether the current address is the user's own; on yes moves the
// own-address mark to it and returns true. The caller refreshes
// OwnAddressIndex, shows the address and sets DataModified.
bool MarkOwnAddress(store::AddressList& list);

// Installs the key bars the field editor's help window draws. Call once at
// start-up (RunAddressForm installs them too).
void InstallFieldEditorHooks();

}  // namespace edit
