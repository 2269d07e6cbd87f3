// DELETE.DAT: every deleted address is appended when KEEPDELADR is on. It
// only grows; the user empties it outside the program.
#pragma once

#include <string>
#include <string_view>

#include "store/address_record.h"

namespace store {

inline constexpr std::string_view kDeletedFileName = "DELETE.DAT";

// In the side-file directory of store/journal.h.
std::string DeletedFilePath();

// Appends the record (fsynced). The caller checks KEEPDELADR. A failure
// throws platform::RuntimeError. The file's write permission is restored to
// what it was before.
void KeepDeletedAddress(const AddressRecord& record);

}  // namespace store
