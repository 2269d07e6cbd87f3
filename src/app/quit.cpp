/*
 * Quitting and waiting for background work are empty here and return at once.
 */
#include "app/quit.h"

namespace app {

void QuitProgram() {}
void WaitForBackgroundWork() {}

}  // namespace app
