// The birthday field: "dd.mm.yyyy", year optional, two-digit years in the
// current century.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace edit {

// The ten-character "dd.mm.yyyy" form of text, or nullopt when it is no valid
// date. An empty text gives an empty string (no birthday). currentYear fills
// a missing year and the century of a two-digit one.
std::optional<std::string> ParseBirthday(std::string_view text, int currentYear);

// The error box for an invalid birthday; waits for a key.
void ShowDateError();

}  // namespace edit
