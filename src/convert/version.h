// The format version a data file announces in its first bytes.
#pragma once

#include <string>
#include <string_view>

namespace convert {

// From the first 30 bytes, read as a length byte and its text (the Name of
// the header record): drop everything up to and including the first
// blank, keep 4 characters, drop the second (the point), read the rest as a
// decimal number. "PelkDatenVersion 1.50" gives 150; no number gives 0.
int VersionFromBytes(std::string_view first30);
// The same for a file; 0 if it cannot be read.
int VersionOfFile(const std::string& path);

}  // namespace convert
