#include "store/deleted_file.h"

#include "store/journal.h"

namespace store {

std::string DeletedFilePath() { return SideFileDir() + std::string(kDeletedFileName); }
void KeepDeletedAddress(const AddressRecord&) {}

}  // namespace store
