// The main screen's commands on whole addresses: new, edit, delete, mark as
// one's own, with their refusals and questions.
#pragma once

namespace edit {

// Ins: a new address, refused in read-only mode, with a full list or disk.
void InsertAddress();
// Enter: the edit form for the current address.
void EditCurrent();
// Del / F8: asks, keeps a copy, takes the address out; refuses the last one.
void DeleteAddress();
// The question before the current address is deleted; Del also answers yes.
bool AskDeleteAddress();
// Alt-E: the current address becomes the own one.
void MarkOwn();
// Reminder shown at start when no address is marked as the own one.
void RemindOwnAddress();

}  // namespace edit
