// A length-prefixed text of fixed capacity, as the records on disk hold it:
// one length byte, then N character bytes (code page 850).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace store {

#pragma pack(push, 1)
template <size_t N>
struct PString {
  static_assert(N >= 1 && N <= 255, "a length byte counts at most 255 characters");
  static constexpr size_t kCapacity = N;

  uint8_t len = 0;
  char data[N] = {};

  // Length as far as the capacity allows: a longer length byte from disk is cut.
  size_t size() const { return len > N ? N : len; }
  bool empty() const { return len == 0; }
  std::string_view view() const { return std::string_view(data, size()); }
  std::string get() const { return std::string(view()); }
  // Stores text cut to the capacity; bytes behind it are left as they were.
  void set(std::string_view text) {
    size_t n = text.size() > N ? N : text.size();
    if (n > 0) std::memcpy(data, text.data(), n);
    len = static_cast<uint8_t>(n);
  }
  // Stores text cut to the capacity and zeroes the bytes behind it.
  void assign_clean(std::string_view text) {
    std::memset(data, 0, N);
    set(text);
  }
};
#pragma pack(pop)

}  // namespace store
