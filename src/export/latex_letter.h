// A letter skeleton for the LaTeX class dinbrief, from the own address to
// another one.
#pragma once

#include <string>
#include <string_view>

#include "store/address_record.h"

namespace exports {

// A field text as LaTeX source: the ten special characters escaped, control
// characters dropped.
std::string LatexText(std::string_view text);

// File name of the letter to r: Name and Vorname run together (cut to 8
// characters for a FAT file system), ".TeX", blanks, '/' and control
// characters as "_", umlauts and ß as two letters.
std::string LatexFileName(const store::AddressRecord& r, bool fat);

// The letter from own to r, lines ending in CR LF.
std::string LatexLetter(const store::AddressRecord& own, const store::AddressRecord& r);

}  // namespace exports
