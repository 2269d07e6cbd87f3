// The shared error box of the exports and of the directory check.
#pragma once

#include <string_view>

namespace core {

// Centred window "[Fehler/Error]" (70 x 8): line1, line2 (usually a path), the
// operating-system text of osError in the current language, the key prompt;
// waits for a key and closes.
void ExportErrorBox(int osError, std::string_view line1, std::string_view line2);

}  // namespace core
