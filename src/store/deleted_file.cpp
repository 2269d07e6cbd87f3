#include "store/deleted_file.h"

#include "platform/program_dir.h"
#include "store/journal.h"

namespace store {

std::string DeletedFilePath() { return platform::ProgramDir() + std::string(kDeletedFileName); }

void KeepDeletedAddress(const AddressRecord& record) {
  // The user may keep the file write-protected between deletions: its
  // permissions are put back after the append.
  AppendRecordToFile(DeletedFilePath(), record, true);
}

}  // namespace store
