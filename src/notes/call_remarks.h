// The call remarks as the main loop opens them: the list (F6) or straight
// the dialog for a new remark (Shift-F6).
#pragma once

#include <string>

namespace store {
struct AddressList;
}

namespace notes {

// Reads gNotiz.PLK, runs the list or the new-remark dialog, writes the file
// back when something changed, and shows the current address again.
void OpenCallRemarks(store::AddressList& list, bool newRemark);

// "[Lese Fehler]" for the file at path, until a key.
void ShowRemarkReadError(const std::string& path);

}  // namespace notes
