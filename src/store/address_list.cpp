#include "store/address_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace store {
namespace {

// A collation key of a name field (at most 30 bytes), kept beside the slots
// while sorting so that no comparison allocates. The key bytes are padded
// with zeros and the length sits in the last byte; read as big-endian words
// they compare as the keys do (a prefix sorting first). Four words hold any
// name. Two hold bytes 0..14 and the length: the whole key of a name of at
// most 15 bytes, which is what most lists hold only, in half the memory.
template <int Words>
struct Key {
  uint64_t w[Words];
};
using SortKey = Key<4>;
using ShortKey = Key<2>;
// The longest text a ShortKey holds whole.
constexpr size_t kShortKeyText = 15;

uint64_t BigEndianWord(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

constexpr uint64_t Bytes(uint8_t b) { return 0x0101010101010101ULL * b; }

// 0x80 in every byte of v that is zero, 0 in the others.
constexpr uint64_t ZeroBytes(uint64_t v) {
  const uint64_t low7 = Bytes(0x7F);
  return ~(((v & low7) + low7) | v | low7);
}

// CollationChar of each of the eight bytes at once: a-z lose 0x20, and the
// three lower-case umlauts move to their capitals. No byte carries into the
// next: a-z are 0x61..0x7A, and ä ö ü (0x84 0x94 0x81) become 0x8E 0x99 0x9A.
constexpr uint64_t CollateWord(uint64_t v) {
  const uint64_t high = Bytes(0x80);
  const uint64_t low = v & Bytes(0x7F);
  const uint64_t fromA = low + Bytes(0x80 - 'a');     // high bit: at least 'a'
  const uint64_t pastZ = low + Bytes(0x80 - 'z' - 1);  // high bit: beyond 'z'
  const uint64_t lower = fromA & ~pastZ & ~v & high;
  v -= lower >> 2;
  if ((v & high) != 0) {
    v += (ZeroBytes(v ^ Bytes(0x84)) >> 7) * (0x8E - 0x84);
    v += (ZeroBytes(v ^ Bytes(0x94)) >> 7) * (0x99 - 0x94);
    v += (ZeroBytes(v ^ Bytes(0x81)) >> 7) * (0x9A - 0x81);
  }
  return v;
}

static_assert([] {
  for (int b = 0; b < 256; ++b)
    for (int other : {0, 0x61, 0x84, 0xFF})
      if (CollateWord(Bytes(static_cast<uint8_t>(other)) << 8 | static_cast<uint64_t>(b)) !=
          (Bytes(platform::RaiseLetter(static_cast<uint8_t>(other))) << 8 |
           platform::RaiseLetter(static_cast<uint8_t>(b))))
        return false;
  return true;
}());

// The first n bytes of a word read in big-endian order (n at most 8).
constexpr uint64_t LeadingBytes(uint64_t word, size_t n) {
  return n >= 8 ? word : n == 0 ? 0 : word & ~(~0ULL >> (8 * n));
}

// The key of a name field: its 30 bytes read as words, collated and cut
// behind the text, whatever lies there.
inline __attribute__((always_inline)) SortKey KeyOf(const PString<30>& field) {
  const auto* data = reinterpret_cast<const unsigned char*>(field.data);
  const size_t n = field.size();
  SortKey k;
  for (size_t i = 0; i < 3; ++i)
    k.w[i] = LeadingBytes(CollateWord(BigEndianWord(data + 8 * i)), n > 8 * i ? n - 8 * i : 0);
  // Bytes 24..29, then a zero and the length.
  const uint64_t tail = CollateWord(BigEndianWord(data + 22)) << 16;
  k.w[3] = LeadingBytes(tail, n > 24 ? n - 24 : 0) | n;
  return k;
}

ShortKey Shortened(const SortKey& k) { return {{k.w[0], (k.w[1] & ~0xFFULL) | (k.w[3] & 0xFF)}}; }
size_t LengthOf(const ShortKey& k) { return k.w[1] & 0xFF; }
// The whole key again, for a text of at most kShortKeyText bytes.
SortKey Widened(const ShortKey& k) { return {{k.w[0], k.w[1] & ~0xFFULL, 0, LengthOf(k)}}; }

// a < b. Names rarely share their first eight bytes with the pivot, so the
// first test is nearly always right when guessed, and what decides the
// comparison then is taken without a branch: the partition below depends on
// that, as random names would defeat any guess about the order.
template <int W>
bool Less(const Key<W>& a, const Key<W>& b) {
  if (__builtin_expect(a.w[0] != b.w[0], 1)) return a.w[0] < b.w[0];
  for (int i = 1; i < W; ++i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
  return false;
}

template <int W>
bool Equal(const Key<W>& a, const Key<W>& b) {
  for (int i = 0; i < W; ++i)
    if (a.w[i] != b.w[i]) return false;
  return true;
}

template <int W>
inline void Exchange(int32_t* order, Key<W>* keys, int32_t i, int32_t j) {
  std::swap(keys[i], keys[j]);
  std::swap(order[i], order[j]);
}

// The first exchanges of a partition of lo..hi around pivot, done in blocks.
// The partition exchanges the k-th key from the left that is not below the
// pivot with the k-th key from the right that is not above it. Here the
// blocks at both ends are examined first, the positions that stop a scan are
// noted without a branch, and the noted positions are exchanged pairwise, so
// the exchanges are the very same and come in the same order. This goes on
// while the unexamined middle is wider than two blocks, then *i and *j are
// where the plain scans would stand, and they finish the partition.
template <int W>
void PartitionInBlocks(int32_t* order, Key<W>* keys, const Key<W>& pivot, int32_t* i, int32_t* j) {
  constexpr int32_t kBlock = 32;
  uint8_t left[kBlock];
  uint8_t right[kBlock];
  int32_t leftStart = 0, leftCount = 0, rightStart = 0, rightCount = 0;
  int32_t leftBase = *i, rightBase = *j;  // the blocks in hand begin there
  int32_t nextLeft = *i, nextRight = *j;  // the unexamined middle: nextLeft..nextRight
  while (nextRight - nextLeft + 1 > 2 * kBlock) {
    if (leftCount == 0) {
      leftBase = nextLeft;
      leftStart = 0;
      for (int32_t k = 0; k < kBlock; ++k) {
        left[leftCount] = static_cast<uint8_t>(k);
        leftCount += !Less(keys[leftBase + k], pivot);
      }
      nextLeft += kBlock;
    }
    if (rightCount == 0) {
      rightBase = nextRight;
      rightStart = 0;
      for (int32_t k = 0; k < kBlock; ++k) {
        right[rightCount] = static_cast<uint8_t>(k);
        rightCount += !Less(pivot, keys[rightBase - k]);
      }
      nextRight -= kBlock;
    }
    const int32_t pairs = leftCount < rightCount ? leftCount : rightCount;
    for (int32_t k = 0; k < pairs; ++k)
      Exchange(order, keys, leftBase + left[leftStart + k], rightBase - right[rightStart + k]);
    leftStart += pairs;
    leftCount -= pairs;
    rightStart += pairs;
    rightCount -= pairs;
  }
  *i = leftCount > 0 ? leftBase + left[leftStart] : nextLeft;
  *j = rightCount > 0 ? rightBase - right[rightStart] : nextRight;
}

// The classic quicksort: middle pivot (its key taken before the scan),
// exchanges, not stable. keys[i] belongs to the record that order[i] names;
// the exchanges move both, and the slots follow the order once at the end.
// The smaller side is recursed into and the larger one looped on, which
// keeps the order of the exchanges and so the result, but bounds the stack.
// Indices are relative to the arrays given: a range sorted from 0 exchanges
// as it would from its place in the list.
template <int W>
void QuickSort(int32_t* order, Key<W>* keys, int32_t lo, int32_t hi) {
  while (lo < hi) {
    const Key<W> pivot = keys[(lo + hi) / 2];
    int32_t i = lo;
    int32_t j = hi;
    PartitionInBlocks(order, keys, pivot, &i, &j);
    do {
      while (Less(keys[i], pivot)) ++i;
      while (Less(pivot, keys[j])) --j;
      if (i <= j) {
        Exchange(order, keys, i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) QuickSort(order, keys, lo, j);
      lo = i;
    } else {
      if (i < hi) QuickSort(order, keys, i, hi);
      hi = j;
    }
  }
}

std::string InsertKey(const AddressRecord& r) {
  std::string text = r.Name.get();
  text += ' ';
  text += r.Vorname.view();
  return CollationKey(text);
}

void CopyRecord(AddressList& list, int32_t to, int32_t from) { list.Slot(to) = list.Slot(from); }

}  // namespace

void ResetList(AddressList& list) {
  ReleaseAddresses(list);
  list.CurrentIndex = 0;
  list.OwnAddressIndex = 0;
  list.GroupFilter = kAllGroups;
  list.DataModified = false;
  list.JumpMarks.fill(0);
}

void RebuildJumpMarks(AddressList& list) {
  list.JumpMarks.fill(0);
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    int m = JumpMarkOf(list.Slot(i));
    if (m >= 1 && m <= 7) list.JumpMarks[static_cast<size_t>(m)] = i;
  }
}

namespace {

// The quicksort of lo..hi by name, then of every run of equal names over the
// whole list by first name. The run walk starts at the first address: the
// header must never be sorted into the addresses. A first name longer than
// its short key is read from its record.
template <int W>
void SortNames(const AddressList& list, std::vector<int32_t>& order, std::vector<Key<W>>& names,
               const std::vector<ShortKey>& firstNames, int32_t lo, int32_t hi) {
  const int32_t addressCount = list.AddressCount;
  if (lo < hi) QuickSort(order.data(), names.data(), lo, hi);
  std::vector<SortKey> first;  // first-name keys of one run, as long as the longest
  int32_t start = 1;
  while (start < addressCount) {
    int32_t end = start;
    while (end < addressCount && Equal(names[static_cast<size_t>(start)], names[static_cast<size_t>(end) + 1])) ++end;
    if (end > start) {
      const auto length = static_cast<size_t>(end - start) + 1;
      if (first.size() < length) first.resize(length);
      for (size_t k = 0; k < length; ++k) {
        const int32_t slot = order[static_cast<size_t>(start) + k];
        const ShortKey& known = firstNames[static_cast<size_t>(slot)];
        first[k] = LengthOf(known) <= kShortKeyText ? Widened(known) : KeyOf(list.Slot(slot).Vorname);
      }
      QuickSort(order.data() + start, first.data(), 0, end - start);
    }
    start = end + 1;
  }
}

// The sort behind SortAddresses. One pass over the records gathers the short
// name and first-name keys and the jump mark of each (normalising it first
// for a freshly read list), so that the records are visited in memory order
// while they are at hand; the sort itself touches only the keys. The pass
// goes from the last address down: after a read, the end of the block is
// what the cache still holds. Only a list with a name longer than 15 bytes
// takes the whole name keys, in a second pass.
void SortRange(AddressList& list, int32_t lo, int32_t hi, bool normalise) {
  const int32_t addressCount = list.AddressCount;
  if (lo < 1) lo = 1;  // slot 0 is the header, never an address
  if (hi > addressCount) hi = addressCount;
  const auto count = static_cast<size_t>(addressCount) + 1;
  // order[i]: the slot whose record belongs at i. The quicksort moves the
  // name keys of lo..hi along with it; first names stay by slot.
  std::vector<ShortKey> names(count);
  std::vector<ShortKey> firstNames(count);
  std::vector<uint8_t> marks(count);
  std::vector<int32_t> order(count);
  size_t longest = 0;
  for (int32_t i = addressCount; i >= 1; --i) {
    AddressRecord& r = list.Slot(i);
    if (normalise) NormaliseRecord(r);
    const auto k = static_cast<size_t>(i);
    names[k] = Shortened(KeyOf(r.Name));
    firstNames[k] = Shortened(KeyOf(r.Vorname));
    marks[k] = static_cast<uint8_t>(JumpMarkOf(r));
    order[k] = i;
    longest = std::max(longest, r.Name.size());
  }
  if (longest <= kShortKeyText) {
    SortNames(list, order, names, firstNames, lo, hi);
  } else {
    names = {};
    std::vector<SortKey> whole(count);
    for (size_t k = 1; k < count; ++k) whole[k] = KeyOf(list.Slot(static_cast<int32_t>(k)).Name);
    SortNames(list, order, whole, firstNames, lo, hi);
  }
  // Jump marks are list indices: the last address with a mark wins.
  list.JumpMarks.fill(0);
  for (int32_t i = 1; i <= addressCount; ++i) {
    const int m = marks[static_cast<size_t>(order[static_cast<size_t>(i)])];
    if (m >= 1 && m <= 7) list.JumpMarks[static_cast<size_t>(m)] = i;
  }
  // The slots into that order, cycle by cycle.
  for (int32_t i = 1; i <= addressCount; ++i) {
    if (order[static_cast<size_t>(i)] == i) continue;
    RecordPtr carried = std::move(list.Slots[static_cast<size_t>(i)]);
    int32_t j = i;
    for (;;) {
      const int32_t from = order[static_cast<size_t>(j)];
      order[static_cast<size_t>(j)] = j;
      if (from == i) {
        list.Slots[static_cast<size_t>(j)] = std::move(carried);
        break;
      }
      list.Slots[static_cast<size_t>(j)] = std::move(list.Slots[static_cast<size_t>(from)]);
      j = from;
    }
  }
}

}  // namespace

void SortAddresses(AddressList& list, int32_t lo, int32_t hi) { SortRange(list, lo, hi, false); }

void NormaliseAndSortAddresses(AddressList& list) { SortRange(list, 1, list.AddressCount, true); }

int32_t InsertSorted(AddressList& list) {
  const AddressRecord fresh = list.Slot(list.AddressCount);
  const std::string key = InsertKey(fresh);
  int32_t i = 1;
  while (i < list.AddressCount && CompareKeys(InsertKey(list.Slot(i)), key) < 0) ++i;
  for (int32_t k = list.AddressCount - 1; k >= i; --k) CopyRecord(list, k + 1, k);
  list.Slot(i) = fresh;
  // Marks are list indices; the records behind i moved.
  RebuildJumpMarks(list);
  return i;
}

bool RemoveCurrentAddress(AddressList& list) {
  if (list.CurrentIndex < 1 || list.CurrentIndex > list.AddressCount) return false;
  for (int32_t k = list.CurrentIndex + 1; k <= list.AddressCount; ++k) CopyRecord(list, k - 1, k);
  list.Slots[static_cast<size_t>(list.AddressCount)].reset();
  --list.AddressCount;
  RebuildJumpMarks(list);
  return true;
}

int32_t FindByInitial(const AddressList& list, uint8_t ch) {
  auto upper = [](uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; };
  auto first = [&](int32_t i) -> uint8_t {
    // The first character byte as stored: an empty (normalised) name gives 0.
    return upper(static_cast<uint8_t>(list.Slot(i).Name.data[0]));
  };
  ch = upper(ch);
  int32_t lo = 1;
  int32_t hi = list.AddressCount;
  int32_t result = 0;
  while (lo <= hi && result == 0) {
    int32_t mid = lo + (hi - lo) / 2;
    uint8_t f = first(mid);
    if (ch < f) {
      hi = mid - 1;
    } else if (ch > f) {
      lo = mid + 1;
    } else {
      while (mid > 0 && first(mid) == f) --mid;
      result = mid + 1;
    }
  }
  return result;
}

bool InGroupSelection(const AddressRecord& r, uint32_t filter) {
  return (filter & kGroupAllBit) != 0 || (GetGruppen(r) & filter) != 0;
}

bool InGroupSelection(const AddressList& list, const AddressRecord& r) { return InGroupSelection(r, list.GroupFilter); }

int32_t FindByPrefix(const AddressList& list, std::string_view text) {
  std::string key = CollationKey(text.substr(0, 80));
  if (key.empty()) return 0;
  int32_t start = FindByInitial(list, static_cast<uint8_t>(key[0]));
  if (start == 0) return 0;
  for (int32_t i = start; i <= list.AddressCount; ++i) {
    const AddressRecord& r = list.Slot(i);
    std::string joined = CollationKey(r.Name.view());
    joined += CollationKey(r.Vorname.view());
    if (joined.starts_with(key) && InGroupSelection(list, r)) return i;
  }
  return 0;
}

int32_t FindOwnAddress(const AddressList& list) {
  for (int32_t i = 1; i <= list.AddressCount; ++i)
    if (IsOwnAddress(list.Slot(i))) return i;
  return 0;
}

void ReleaseAddresses(AddressList& list) {
  // Slots above AddressCount are empty, except perhaps a new record that is
  // not counted yet: free up to the first empty slot behind the list.
  for (size_t i = 0; i < list.Slots.size(); ++i) {
    if (static_cast<int32_t>(i) > list.AddressCount && !list.Slots[i]) break;
    list.Slots[i].reset();
  }
  list.Block.reset();
  list.AddressCount = 0;
}

}  // namespace store
