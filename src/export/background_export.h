// The one background export at a time (the dBase tables): the busy guard,
// the read-only refusal and the thread working on a copy of the list.
#pragma once

#include <functional>
#include <vector>

#include "store/address_list.h"

namespace exports {

// The records a background job gets: header and addresses 1..AddressCount,
// copied when the job starts, so the main thread may go on changing the list.
struct ListCopy {
  store::AddressRecord header;  // slot 0
  std::vector<store::AddressRecord> addresses;
};

using BackgroundJob = std::function<void(const ListCopy&)>;

// Starts job on its own thread unless one runs already (busy window) or the
// run is read-only (refusal); clears ExportDone while it runs.
void StartBackgroundExport(const store::AddressList& list, BackgroundJob job);

}  // namespace exports
