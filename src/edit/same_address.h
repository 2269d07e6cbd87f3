// Change test of the edit form.
#pragma once

namespace store {
struct AddressRecord;
}

namespace edit {

// True when the 18 text fields of a and b are equal (exact bytes).
// Kennung, MemoDatei and Gruppen are not compared.
bool SameAddressText(const store::AddressRecord& a, const store::AddressRecord& b);

}  // namespace edit
