/*
 * Shared atomic run flags, starting as abnormal end, export done and no backup yet.
 */
#include "app/run_flags.h"

namespace app {

std::atomic<bool> AbnormalEnd{true};
std::atomic<bool> ExportDone{true};
std::atomic<bool> BackupDone{false};

}  // namespace app
