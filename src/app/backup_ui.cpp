/*
 * Starting a backup only sets BackupDone; polling and waiting do nothing.
 */
#include "app/backup_ui.h"

#include "app/run_flags.h"

namespace app {

void StartBackup() { BackupDone = true; }
void PollBackupNotices() {}
void WaitForBackup() {}

}  // namespace app
