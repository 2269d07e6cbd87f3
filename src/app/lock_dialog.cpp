/*
 * The dialog always answers read-write; taking the lock always succeeds, and releasing does
 * nothing.
 */
#include "app/lock_dialog.h"

namespace app {

LockChoice LockDialog() { return LockChoice::ReadWrite; }
bool TakeInstanceLock() { return true; }
void ReleaseLockAtExit() {}

}  // namespace app
