#include <cstddef>
#include <cstdint>
#include <cstring>

#include "store/address_list.h"

namespace store {
namespace {

// 16 bytes as one value: plain loads and stores, and an and of all of them.
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

// Sixteen ones, then sixteen zeros: 16 bytes read from 16 - m keep the first m.
alignas(32) constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Writes the Width bytes (8 or 16) of the field from start on as read from
// `before`, with the bytes at or behind the length zeroed.
template <size_t Width>
inline void Keep(char* data, ptrdiff_t len, ptrdiff_t start, const unsigned char* before) {
  ptrdiff_t m = len - start;
  m = m < 0 ? 0 : m > 16 ? 16 : m;
  const unsigned char* keep = kKeep + 16 - m;
  if constexpr (Width == 16) {
    Bytes16 w, k;
    std::memcpy(&w, before, 16);
    std::memcpy(&k, keep, 16);
    w &= k;
    std::memcpy(data + start, &w, 16);
  } else {
    uint64_t w, k;
    std::memcpy(&w, before, 8);
    std::memcpy(&k, keep, 8);
    w &= k;
    std::memcpy(data + start, &w, 8);
  }
}

// Cuts the length to the capacity and zeroes the bytes behind the text, in
// pieces of 16 bytes (8 for short fields), each and-ed with a mask taken from
// kKeep at the length, so that no length leads to a branch of its own. When
// the capacity is no multiple of the piece, the last piece overlaps the one
// before it; it is read first, so that no read waits for a write to the same
// bytes, and both pieces write the same bytes there.
template <size_t N>
inline __attribute__((always_inline)) void Clean(PString<N>& field) {
  if (field.len > N) field.len = static_cast<uint8_t>(N);
  const auto len = static_cast<ptrdiff_t>(field.len);
  if constexpr (N < 8) {
    for (size_t k = 0; k < N; ++k) field.data[k] = static_cast<ptrdiff_t>(k) < len ? field.data[k] : 0;
  } else {
    constexpr size_t kWidth = N >= 16 ? 16 : 8;
    constexpr auto kLast = static_cast<ptrdiff_t>(N - kWidth);
    unsigned char last[kWidth];
    std::memcpy(last, field.data + kLast, kWidth);
    for (ptrdiff_t start = 0; start < kLast; start += kWidth)
      Keep<kWidth>(field.data, len, start, reinterpret_cast<const unsigned char*>(field.data + start));
    Keep<kWidth>(field.data, len, kLast, last);
  }
}

}  // namespace

// In place; the same as copying every text with its capacity into a zeroed
// record and copying Kennung and Gruppen along.
void NormaliseRecord(AddressRecord& r) {
  Clean(r.Name);
  Clean(r.Vorname);
  Clean(r.Strasse);
  Clean(r.PLZ);
  Clean(r.Ort);
  Clean(r.Land);
  Clean(r.Telefon1);
  Clean(r.Telefon2);
  Clean(r.Telefon3);
  Clean(r.TelefonK1);
  Clean(r.TelefonK2);
  Clean(r.TelefonK3);
  Clean(r.Fax);
  Clean(r.Geboren);
  Clean(r.User1);
  Clean(r.User2);
  Clean(r.User0);
  Clean(r.eMail);
  Clean(r.MemoDatei);
}

}  // namespace store
