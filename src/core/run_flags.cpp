/*
 * Defines the shared run flags; AbnormalEnd starts true, BackupDone false.
 */
#include "core/run_flags.h"

namespace core {

std::atomic<bool> AbnormalEnd{true};
std::atomic<bool> ExportDone{true};
std::atomic<bool> BackupDone{false};

}  // namespace core
