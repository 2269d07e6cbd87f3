#include "store/backup.h"

namespace store {

BackupStatus TheBackupStatus;

BackupOutcome BackupThread(const BackupJob&, int*) { return BackupOutcome::NotCreated; }
void StartBackupThread(BackupJob, std::atomic<bool>* done) {
  if (done) done->store(true);
}
void JoinBackupThread() {}
std::string BackupName(const std::string& dataFileName, int) { return dataFileName; }

}  // namespace store
