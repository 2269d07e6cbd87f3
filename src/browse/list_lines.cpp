/*
 * Builds the short texts the list windows print: an address as one line, padded numbers and the
 * position counter.
 */
#include "browse/list_lines.h"

#include "store/address_list.h"

namespace browse {

std::string EntryLine(const store::AddressRecord& r) {
  std::string line = r.Name.get();
  if (!r.Vorname.empty()) {
    line += ' ';
    line += r.Vorname.view();
  }
  return line;
}

std::string RightAligned(long long n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

std::string CounterText(const store::AddressList& list) {
  std::string s = RightAligned(list.CurrentIndex, 4);
  // With CurrentIndex 12, OwnAddressIndex 5 and AddressCount 340 this gives "  12/ 340".
  s += list.CurrentIndex == list.OwnAddressIndex ? '*' : '/';
  s += RightAligned(list.AddressCount, 4);
  return s;
}

bool IsAddress(const store::AddressList& list, int32_t index) {
  // Index 0, indexes past AddressCount and empty slots never count as addresses.
  return index >= 1 && index <= list.AddressCount && list.Slots[static_cast<size_t>(index)] != nullptr;
}

}  // namespace browse
