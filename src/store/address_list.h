// The sorted address list and the operations on it. The program owns one
// list and hands it to whatever works on it; tests make their own.
// Slot 0 holds the header record, slots 1..AddressCount the addresses in
// sort order. Sorting exchanges slot pointers; inserting and deleting copy
// records by value, so a slot keeps its record object. The records read
// from the data file lie in one block that the list owns; records added
// later are allocated one by one.
#pragma once

#include "platform/cp850.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/page_block.h"
#include "store/address_record.h"

namespace store {

inline constexpr int32_t MaxAddresses = 9999;  // slot 0 is the header
inline constexpr uint32_t kAllGroups = 0x200;  // bit 9 alone: the tenth entry, all groups
inline constexpr uint32_t kGroupAllBit = 0x200;

// A slot's record: owned by the slot (allocated on its own) or lent from
// the list's block. Used like a unique_ptr. One word: the lowest bit of the
// address marks an owned record (records lie on even addresses, 464 bytes
// apart from the start of the block or alone from new), so that the 10 000
// slots take 80 KB rather than 160.
class RecordPtr {
 public:
  RecordPtr() = default;
  RecordPtr(std::nullptr_t) {}  // NOLINT: as a unique_ptr converts
  RecordPtr(std::unique_ptr<AddressRecord> owned) { Own(std::move(owned)); }  // NOLINT
  RecordPtr(RecordPtr&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
  RecordPtr& operator=(RecordPtr&& other) noexcept {
    if (this != &other) {
      reset();
      bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
  }
  RecordPtr& operator=(std::unique_ptr<AddressRecord> owned) {
    reset();
    Own(std::move(owned));
    return *this;
  }
  ~RecordPtr() { reset(); }
  // A record of the list's block; the slot does not free it.
  static RecordPtr Lent(AddressRecord* record) {
    RecordPtr p;
    p.bits_ = reinterpret_cast<uintptr_t>(record);
    if (p.bits_ & kOwned) std::abort();  // an odd address cannot carry the mark
    return p;
  }

  AddressRecord* get() const { return reinterpret_cast<AddressRecord*>(bits_ & ~kOwned); }
  AddressRecord& operator*() const { return *get(); }
  AddressRecord* operator->() const { return get(); }
  explicit operator bool() const { return bits_ != 0; }
  void reset() {
    if (bits_ & kOwned) delete get();
    bits_ = 0;
  }
  friend bool operator==(const RecordPtr& p, std::nullptr_t) { return p.bits_ == 0; }

 private:
  static constexpr uintptr_t kOwned = 1;
  void Own(std::unique_ptr<AddressRecord> owned) {
    if (owned) bits_ = reinterpret_cast<uintptr_t>(owned.release()) | kOwned;
  }
  uintptr_t bits_ = 0;
};
static_assert(sizeof(RecordPtr) == sizeof(void*));

struct AddressList {
  std::array<RecordPtr, MaxAddresses + 1> Slots;
  // The records read from the data file (header included), in file order;
  // slots point into it. Freed with the addresses.
  platform::PageBlock Block;
  int32_t AddressCount = 0;
  int32_t CurrentIndex = 0;      // 1-based, the address on the main screen
  int32_t OwnAddressIndex = 0;   // 0 = none
  uint32_t GroupFilter = kAllGroups;
  bool DataModified = false;
  std::array<int32_t, 8> JumpMarks{};  // [1..7] list index, 0 = free; [0] unused
  std::string DataFileName;
  // Set by the lock dialog (or when the data file holds more than fits):
  // the data file is not written in this run.
  bool ReadOnlyMode = false;

  // Record in slot i (must be allocated).
  AddressRecord& Slot(int32_t i) { return *Slots[static_cast<size_t>(i)]; }
  const AddressRecord& Slot(int32_t i) const { return *Slots[static_cast<size_t>(i)]; }
};

// Frees every record and the header and sets all members to their defaults
// (DataFileName and ReadOnlyMode are kept).
void ResetList(AddressList& list);

// --- keys ---
// a-z and ä ö ü upper-cased; every other byte unchanged.
std::string CollationKey(std::string_view text);
// The same for one byte.
inline char CollationChar(char c) {
  return static_cast<char>(platform::RaiseLetter(static_cast<uint8_t>(c)));
}
// Unsigned byte comparison, a prefix sorting first: <0, 0, >0.
int CompareKeys(std::string_view a, std::string_view b);

// Every text cut to its capacity, bytes behind each text zeroed.
void NormaliseRecord(AddressRecord& r);

// --- list operations ---
// Quicksort of slots lo..hi on Name, then runs of equal Name on Vorname,
// then JumpMarks rebuilt from Kennung.
void SortAddresses(AddressList& list, int32_t lo, int32_t hi);
// NormaliseRecord on addresses 1..AddressCount, then SortAddresses of all of
// them, in one pass over the records (a freshly read list).
void NormaliseAndSortAddresses(AddressList& list);
// JumpMarks from the Kennung of addresses 1..AddressCount (last one wins).
void RebuildJumpMarks(AddressList& list);
// The new record sits in slot AddressCount (already counted); moves it to its
// sorted place and returns that index. JumpMarks are rebuilt.
int32_t InsertSorted(AddressList& list);
// Removes the address at CurrentIndex: copies the following records one slot
// down, frees the last slot, decreases AddressCount, rebuilds JumpMarks.
// Asking, the memo file, the log and the deleted-address file are the caller's
// business; so is keeping CurrentIndex in range. Returns false when
// CurrentIndex is not an address.
bool RemoveCurrentAddress(AddressList& list);
// First address whose Name starts with ch (ASCII letters compared upper-cased;
// umlauts as they are), 0 if none.
int32_t FindByInitial(const AddressList& list, uint8_t ch);
// First address whose Name+Vorname key begins with the key of text and that
// lies in the group selection, 0 if none.
int32_t FindByPrefix(const AddressList& list, std::string_view text);
// Lowest index with the own-address bit, 0 if none.
int32_t FindOwnAddress(const AddressList& list);
// Whether record r lies in the list's group selection, or in the one of filter.
bool InGroupSelection(const AddressList& list, const AddressRecord& r);
bool InGroupSelection(const AddressRecord& r, uint32_t filter);
// Frees every address record and the header; AddressCount becomes 0.
void ReleaseAddresses(AddressList& list);

}  // namespace store
