#include "store/deleted_file.h"

#include "platform/program_dir.h"

#include <sys/stat.h>

#include "store/journal.h"

namespace store {

std::string DeletedFilePath() { return platform::ProgramDir() + std::string(kDeletedFileName); }

void KeepDeletedAddress(const AddressRecord& record) {
  std::string path = DeletedFilePath();
  // The user may keep the file write-protected between deletions: remember
  // its permissions and put them back after the append.
  struct stat st {};
  bool existed = ::stat(path.c_str(), &st) == 0;
  AppendRecordToFile(path, record);
  if (existed) ::chmod(path.c_str(), st.st_mode & 07777);
}

}  // namespace store
