// The memo commands of the main loop: edit the memo of the current address
// with the external editor (F4), delete one memo (Alt-M, and with the
// deletion of an address), delete all memos (Ctrl-A).
#pragma once

#include <cstdint>

namespace store {
struct AddressList;
}

namespace notes {

void EditMemo(store::AddressList& list);
// Asks, then deletes the memo of address index and clears its MemoDatei.
void DeleteMemo(store::AddressList& list, int32_t index);
void DeleteAllMemos(store::AddressList& list);

}  // namespace notes
