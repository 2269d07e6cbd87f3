#include <cstring>

#include "store/address_list.h"

namespace store {

std::string CollationKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    auto b = static_cast<uint8_t>(c);
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    else if (b == 0x84) b = 0x8E;  // ä -> Ä
    else if (b == 0x94) b = 0x99;  // ö -> Ö
    else if (b == 0x81) b = 0x9A;  // ü -> Ü
    c = static_cast<char>(b);
  }
  return key;
}

int CompareKeys(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n > 0) {
    int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace store
