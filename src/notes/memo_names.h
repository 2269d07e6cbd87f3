// Names and the folder of the memo files: one text file per address, named
// after the first letters of its Name and a running number.
#pragma once

#include <string>
#include <string_view>

namespace notes {

// The test file that proves the memo folder writable.
inline constexpr std::string_view kMemoTestFile = "$Pelk$.$_$";

// The configured folder as a full path with a trailing '/', if the test file
// can be created and deleted there; "" otherwise.
std::string CheckMemoDir(std::string_view configured);

// First 8 characters of name, made a plain file name: blanks, '/', control
// characters and a leading '.' become '_', so no Name can reach outside the
// memo folder. An empty name gives "_".
std::string MemoBaseName(std::string_view name);

// Decimal n with leading zeros to at least three digits.
std::string MemoNumberText(int n);

// The number part for a new memo base + "." + number in folder: the lowest
// number from 1 up that no file base.<number> in folder uses.
std::string NextMemoNumber(const std::string& folder, std::string_view base);

// base + "." + NextMemoNumber: the name of a new memo for an address.
std::string NewMemoName(const std::string& folder, std::string_view name);

// Whether a stored memo name names a file inside the memo folder: not empty,
// no '/', no control character, not beginning with '.'. Other names (from a
// data file written elsewhere) are never opened or deleted.
bool IsPlainMemoName(std::string_view name);

}  // namespace notes
