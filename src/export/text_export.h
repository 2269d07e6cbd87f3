// The list exports of the plain kind: every address of the group selection
// as a delimited text file (EXPORTPFAD + "Pelk.TXT") or as a printed list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store {
struct AddressList;
struct AddressRecord;
}

namespace exports {

// Whether r takes part in a list export under filter: its groups AND the
// filter, taken as a signed 32-bit number, above zero, or the filter 512
// (all groups).
bool InListExport(const store::AddressRecord& r, uint32_t filter);

// The eighteen fields of every address in the export, joined by fieldSep,
// each record followed by recordSep; texts at their length, nothing else.
std::string DelimitedText(const store::AddressList& list, std::string_view fieldSep,
                          std::string_view recordSep);

// All addresses to the text file (false) or to the printer (true).
void WriteAddressList(const store::AddressList& list, bool toPrinter);

}  // namespace exports
