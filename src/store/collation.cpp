/*
 * Builds sort keys by raising each byte, and orders keys by their unsigned bytes.
 */
#include <cstring>

#include "store/address_list.h"

namespace store {

std::string CollationKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = CollationChar(c);
  return key;
}

int CompareKeys(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n > 0) {
    int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
  }
  // When the shared length matches, the shorter key sorts first, e.g. "MAI" before "MAIER".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace store
