// The notice shown instead of an operation that read-only mode forbids.
#pragma once

namespace store {
struct AddressList;
}

namespace core {

// "[Read-Only, remeber?]" with the list's data file: beeps, waits for a key,
// closes.
void ShowReadOnlyNotice(const store::AddressList& list);

}  // namespace core
