// The main screen's commands on whole addresses: new, edit, delete, mark as
// one's own, with their refusals and questions.
#pragma once

namespace store {
struct AddressList;
}

namespace edit {

// Ins: a new address, refused in read-only mode, with a full list or disk.
void InsertAddress(store::AddressList& list);
// Enter: the edit form for the current address.
void EditCurrent(store::AddressList& list);
// Del / F8: asks, keeps a copy, takes the address out; refuses the last one.
void DeleteAddress(store::AddressList& list);
// The question before the current address is deleted; Del also answers yes.
bool AskDeleteAddress(const store::AddressList& list);
// Alt-E: the current address becomes the own one.
void MarkOwn(store::AddressList& list);
// Reminder shown at start when no address is marked as the own one.
void RemindOwnAddress();

}  // namespace edit
