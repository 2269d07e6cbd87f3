// The start-up offer to take over the journal of a run that ended without
// writing its changes.
#pragma once

namespace store {
struct AddressList;
}

namespace core {

// Asks in the "[Oops]" window when a journal exists. J: its records are added
// as new addresses ("$$$" in front of User0), the list is sorted and
// DataModified set; the journal stays until the next successful write of the
// data file. N or Esc: the journal is deleted. Returns true when
// records were taken (the caller refreshes group statistics and the own
// address).
bool RecoverJournal(store::AddressList& list);

}  // namespace core
