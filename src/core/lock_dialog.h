// Start-up with the instance lock: a second copy on the same data file asks
// whether to give up, to run read-only or to run with full rights.
#pragma once

namespace store {
struct AddressList;
}

namespace core {

enum class LockChoice { Exit = 1, ReadOnly = 2, ReadWrite = 3 };

// The three-choice dialog "[Semaphore detected]" for the list's data file.
// Sets its ReadOnlyMode for choice 2; releases this copy's lock for choice 3.
// Esc gives Exit.
LockChoice LockDialog(store::AddressList& list);

// Start-up step: takes the lock of DataFileName and shows LockDialog when
// another copy holds it. False: the user chose to end the program (exit code
// 0, without reading the data file).
bool TakeInstanceLock(store::AddressList& list);

// At the end of the run: releases the lock unless the list is in read-only
// mode.
void ReleaseLockAtExit(const store::AddressList& list);

}  // namespace core
