#include "app/recovery.h"

namespace app {

bool RecoverJournal() { return false; }

}  // namespace app
