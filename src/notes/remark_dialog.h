// The dialog for a new call remark: partner or subject, fourteen lines.
#pragma once

#include <optional>

#include "notes/call_remark.h"

namespace store {
struct AddressList;
}

namespace notes {

// The remark when the user chose to save it (Alt-S, or J after Esc), nothing
// otherwise. The current address gives the title and the default partner.
std::optional<CallRemark> NewRemarkDialog(const store::AddressList& list);

}  // namespace notes
