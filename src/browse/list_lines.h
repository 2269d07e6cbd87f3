// Small texts the list windows share: an address as one line and the
// position counter of the frames.
#pragma once

#include <cstdint>
#include <string>

namespace store {
struct AddressList;
struct AddressRecord;
}  // namespace store

namespace browse {

// Name, a blank and Vorname; just Name when Vorname is empty.
std::string EntryLine(const store::AddressRecord& r);
// n right-aligned in width characters.
std::string RightAligned(long long n, int width);
// CurrentIndex in 4 characters, '*' at the own address and '/' elsewhere,
// AddressCount in 4 characters.
std::string CounterText(const store::AddressList& list);
// Whether index names an address of the list.
bool IsAddress(const store::AddressList& list, int32_t index);

}  // namespace browse
