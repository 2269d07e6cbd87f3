// Alt-W and the first export entry: the current address as a small text file
// (ADRESSDATEI, relative to the current directory), made anew each time.
#pragma once

#include <string>

namespace store {
struct AddressList;
struct AddressRecord;
}

namespace exports {

// The lines of the file, each ending in CR LF.
std::string AddressFileText(const store::AddressRecord& r);

// Writes the file and shows a notice, or the window telling why it could not.
void WriteAddressToFile(const store::AddressList& list);

}  // namespace exports
