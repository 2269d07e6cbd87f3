// The sorted address list: collation, the quicksort with its order of equal
// keys, jump marks, insertion, removal and the two finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "store/address_list.h"

using namespace platform::literals;

namespace {

// One address as a test writes it; Fill turns it into a record, and the test then reads the order
// back through Orte. The ort text carries each entry's identity.
struct Entry {
  std::string name;
  std::string vorname;
  std::string ort = {};  // tells records with equal keys apart
  // Passed to store::SetJumpMark. RecordTest shows that mark 0 leaves the jump-mark bits of
  // Kennung clear.
  int mark = 0;
  uint32_t groups = 0;
};

// Holds one AddressList. SetUp and TearDown both call store::ResetList, so each test starts and
// ends from the same reset state.
class ListTest : public ::testing::Test {
 protected:
  void SetUp() override { store::ResetList(list); }
  void TearDown() override { store::ResetList(list); }

  // Lays out a list in exactly the given order, unsorted: the header in slot 0 and the entries in
  // slots 1..n. Tests call SortAddresses themselves afterwards.
  void Fill(const std::vector<Entry>& entries) {
    store::ResetList(list);
    // Slot 0 must hold the header: SortAddresses and the Literal model both walk runs of equal
    // names starting at slot 0, and one test checks that the header stays there.
    list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    int32_t i = 0;
    for (const Entry& e : entries) {
      auto r = std::make_unique<store::AddressRecord>();
      r->Name.set(e.name);
      r->Vorname.set(e.vorname);
      r->Ort.set(e.ort);
      store::SetJumpMark(*r, e.mark);
      store::SetGruppen(*r, e.groups);
      // Pre-increment, so the first entry lands in slot 1 and i ends equal to the number of
      // entries.
      list.Slots[static_cast<size_t>(++i)] = std::move(r);
    }
    list.AddressCount = i;
  }
  // Ort of slots 1..AddressCount in slot order. Since Ort holds each entry's id, this vector is
  // the order the sort produced.
  std::vector<std::string> Orte() const {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= list.AddressCount; ++i) out.push_back(list.Slot(i).Ort.get());
    return out;
  }
  // Name of each address in slot order, 1..AddressCount.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= list.AddressCount; ++i) out.push_back(list.Slot(i).Name.get());
    return out;
  }

  store::AddressList list;
};

// Only a–z and ä, ö, ü are raised. The third expectation shows that ß, accents and existing
// capitals pass through unchanged.
TEST(CollationKeyTest, UpperCasesAsciiAndTheThreeUmlautsOnly) {
  EXPECT_EQ(store::CollationKey("abcxyz ABC 09"), "ABCXYZ ABC 09");
  EXPECT_EQ(store::CollationKey("äöü"_cp), std::string("ÄÖÜ"_cp));
  // ß, accented letters and the capitals stay as they are.
  EXPECT_EQ(store::CollationKey("ßéàÄ"_cp), std::string("ßéàÄ"_cp));
}

// A key that is a prefix of another sorts first. Bytes compare unsigned, so Ä (0x8E) comes after
// every ASCII letter.
TEST(CollationKeyTest, ComparesUnsignedBytesWithPrefixFirst) {
  EXPECT_LT(store::CompareKeys("AB", "ABC"), 0);
  EXPECT_GT(store::CompareKeys("ABC", "AB"), 0);
  EXPECT_EQ(store::CompareKeys("", ""), 0);
  EXPECT_LT(store::CompareKeys("Z", "Ä"_cp), 0);  // 0x5A < 0x8E
  EXPECT_LT(store::CompareKeys("Ü"_cp, "ß"_cp), 0);
}

TEST_F(ListTest, EqualKeysComeOutInTheOrderOfTheClassicQuicksort) {
  // Traced by hand: the name pass gives A2 A1 B3 B1 B2, the first-name pass
  // (equal first names) then exchanges within each run: A1 A2 | B2 B1 B3.
  Fill({{"B", "x", "B1"}, {"A", "x", "A1"}, {"B", "x", "B2"}, {"A", "x", "A2"}, {"B", "x", "B3"}});
  // Sorts the whole list, slots 1..AddressCount.
  store::SortAddresses(list, 1, list.AddressCount);
  EXPECT_EQ(Orte(), (std::vector<std::string>{"A1", "A2", "B2", "B1", "B3"}));
}

// The classic recursive form, written out plainly, over (key, id) pairs.
void ReferenceQuickSort(std::vector<std::pair<std::string, int>>& a, int lo, int hi) {
  // Hoare-style partition with the middle element as pivot. Elements equal to the pivot stop both
  // scans and are swapped, which is why equal keys change places and a stable sort would give a
  // different order.
  int i = lo, j = hi;
  // The pivot key is copied, because the swaps below may move the element at the middle index
  // while the scans still compare against it.
  const std::string pivot = a[static_cast<size_t>((lo + hi) / 2)].first;
  do {
    while (a[static_cast<size_t>(i)].first < pivot) ++i;
    while (pivot < a[static_cast<size_t>(j)].first) --j;
    // When i == j the element is swapped with itself. Both indices still step past it, so the loop
    // ends and neither recursive call includes it.
    if (i <= j) {
      std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  // Recurses only on parts of two or more elements. lo < j and i < hi are false for empty or
  // single parts.
  if (lo < j) ReferenceQuickSort(a, lo, j);
  if (i < hi) ReferenceQuickSort(a, i, hi);
}

// Fifty random lists, each checked against the two-pass reference: name keys first, then each run
// of equal name keys sorted by first name.
TEST_F(ListTest, MatchesThePlainRecursiveSortOnManyEqualKeys) {
  // Keys compare as unsigned bytes; std::string compares chars, so the test
  // keys stay in ASCII where both agree.
  const char* names[] = {"meier", "MEIER", "Adam", "adam", "Zorro", "b", "B", "bb"};
  const char* firsts[] = {"x", "X", "y", ""};
  uint32_t seed = 7;
  // Linear congruential generator with a fixed seed, so every run sees the same lists. It yields
  // 15 bits per call.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 50; ++round) {
    // List length from 1 to 300.
    const int n = 1 + static_cast<int>(next() % 300);
    std::vector<Entry> entries;
    for (int k = 0; k < n; ++k)
      entries.push_back({names[next() % 8], firsts[next() % 4], std::to_string(k)});
    Fill(entries);
    store::SortAddresses(list, 1, n);

    // Sized n + 1 so that indices 1..n line up with list slots; ref[0] is never used.
    std::vector<std::pair<std::string, int>> ref(static_cast<size_t>(n) + 1);
    for (int k = 0; k < n; ++k)
      ref[static_cast<size_t>(k) + 1] = {store::CollationKey(entries[static_cast<size_t>(k)].name), k};
    ReferenceQuickSort(ref, 1, n);
    std::vector<std::pair<std::string, int>> byFirst(ref.size());
    // Second pass: finds each run start..end of equal name keys in the name-sorted reference and
    // sorts it by first-name key.
    for (int start = 1; start <= n;) {
      int end = start;
      while (end < n && ref[static_cast<size_t>(end) + 1].first == ref[static_cast<size_t>(start)].first) ++end;
      // A run of one element has no order to settle and is skipped.
      if (end > start) {
        for (int k = start; k <= end; ++k) {
          int id = ref[static_cast<size_t>(k)].second;
          // byFirst uses the same indices start..end as the run, so ReferenceQuickSort can sort it
          // in place over that range.
          byFirst[static_cast<size_t>(k)] = {store::CollationKey(entries[static_cast<size_t>(id)].vorname), id};
        }
        ReferenceQuickSort(byFirst, start, end);
        // Only ids are copied back. The name keys inside the run are all equal, so ref's first
        // members need no change.
        for (int k = start; k <= end; ++k) ref[static_cast<size_t>(k)].second = byFirst[static_cast<size_t>(k)].second;
      }
      start = end + 1;
    }
    std::vector<std::string> expected;
    for (int k = 1; k <= n; ++k) expected.push_back(std::to_string(ref[static_cast<size_t>(k)].second));
    // Stops at the first differing round and names it in the message.
    ASSERT_EQ(Orte(), expected) << "round " << round;
  }
}

// The sort as its description reads, step by step, over the records
// themselves: keys formed at every comparison, slot 0 (the header) included in
// the walk over runs of equal names. std::string compares its bytes unsigned.
struct Literal {
  std::vector<const store::AddressRecord*> slots;  // [0] is the header

  // Builds the key fresh from Name or Vorname at every comparison, so nothing cached can hide a
  // difference from store::SortAddresses.
  static std::string Key(const store::AddressRecord* r, bool first) {
    return store::CollationKey(first ? r->Vorname.view() : r->Name.view());
  }
  // The same partition as ReferenceQuickSort, applied to record pointers. Swaps reorder the
  // pointers while the records themselves stay in place.
  void Sort(int lo, int hi, bool first) {
    const std::string pivot = Key(slots[static_cast<size_t>((lo + hi) / 2)], first);
    int i = lo, j = hi;
    do {
      while (Key(slots[static_cast<size_t>(i)], first) < pivot) ++i;
      while (pivot < Key(slots[static_cast<size_t>(j)], first)) --j;
      if (i <= j) {
        std::swap(slots[static_cast<size_t>(i)], slots[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) Sort(lo, j, first);
    if (i < hi) Sort(i, hi, first);
  }
  // Sorts by name over lo..hi only, then walks runs of equal names over the whole list from slot 0
  // to count, not just the sorted range.
  void SortAddresses(int lo, int hi) {
    const int count = static_cast<int>(slots.size()) - 1;
    // A range of one slot skips the name pass, but the first-name pass still runs.
    if (lo < hi) Sort(lo, hi, false);
    // Stops at count - 1 because a run must hold at least two slots; the last slot alone cannot
    // start one.
    for (int i = 0; i <= count - 1;) {
      int j = i;
      while (j < count && Key(slots[static_cast<size_t>(j) + 1], false) == Key(slots[static_cast<size_t>(i)], false)) ++j;
      // Sorts run i..j by first name; when i is 0 this range includes the header.
      if (j > i) Sort(i, j, true);
      i = j + 1;
    }
  }
  // Binary search on the first byte, ASCII letters raised on both sides.
  int FindByInitial(uint8_t ch) const {
    // Raises only a–z. Umlauts and other bytes stay as they are, so ä (0x84) never matches Ä
    // (0x8E).
    auto up = [](uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; };
    auto first = [&](int i) { return up(static_cast<uint8_t>(slots[static_cast<size_t>(i)]->Name.data[0])); };
    ch = up(ch);
    // Starts at 1 so the header is never a candidate; a result of 0 means no name has that
    // initial.
    int lo = 1, hi = static_cast<int>(slots.size()) - 1, result = 0;
    while (lo <= hi && result == 0) {
      int mid = lo + (hi - lo) / 2;
      const uint8_t f = first(mid);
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
};

// Two hundred random lists on which store's sort and FindByInitial must give exactly what the
// Literal model gives.
TEST_F(ListTest, SortAndFindByInitialMatchTheirLiteralDescriptionOnRandomLists) {
  // Umlauts in both cases, ß, accents, long names that differ only at the end.
  const std::string names[] = {std::string("Müller"_cp), std::string("MÜLLER"_cp), std::string("müller"_cp),
                               "Muller", std::string("Ärger"_cp), std::string("ärger"_cp), std::string("Öl"_cp),
                               std::string("öl"_cp), "Zander", "zander", std::string("ßeta"_cp),
                               std::string("Éclair"_cp), std::string(29, 'k'), std::string(30, 'k'),
                               std::string(29, 'K') + "l", "", "a", "A", "ab"};
  const std::string firsts[] = {"", "x", "X", std::string("Öl"_cp), std::string("öl"_cp), "Anna", "anna", "Anna B"};
  const uint8_t initials[] = {'a', 'A', 'k', 'K', 'm', 'M', 'z', 0x84, 0x8E, 0x94, 0x99, 0xE1, 0x90, 0x00, 'q'};
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(next() % 120);
    // Uses only the first 2 to size names (capped by the min below), so small counts give long
    // runs of equal names.
    const int nameCount = 2 + static_cast<int>(next() % std::size(names));  // few names: long runs
    std::vector<Entry> entries;
    for (int k = 0; k < n; ++k)
      entries.push_back({names[next() % static_cast<uint32_t>(std::min<size_t>(nameCount, std::size(names)))],
                         firsts[next() % std::size(firsts)], std::to_string(k)});
    Fill(entries);
    int lo = 1, hi = n;
    // Every fourth round sorts lo..hi with 1 <= lo <= hi <= n.
    if (round % 4 == 3) {  // a part of the list, as after an edit
      lo = 1 + static_cast<int>(next() % static_cast<uint32_t>(n));
      hi = lo + static_cast<int>(next() % static_cast<uint32_t>(n - lo + 1));
    }
    Literal literal;
    // Pointers to slots 0..n, header included, taken while the list is still in the order Fill
    // left it.
    for (int32_t i = 0; i <= n; ++i) literal.slots.push_back(&list.Slot(i));
    literal.SortAddresses(lo, hi);
    std::vector<std::string> expected;
    for (int k = 1; k <= n; ++k) expected.push_back(literal.slots[static_cast<size_t>(k)]->Ort.get());

    store::SortAddresses(list, lo, hi);
    ASSERT_EQ(Orte(), expected) << "round " << round << " lo " << lo << " hi " << hi;
    // Includes initials that match no name and the byte 0x00, so agreement on a result of 0 is
    // checked too.
    for (uint8_t ch : initials)
      ASSERT_EQ(store::FindByInitial(list, ch), literal.FindByInitial(ch)) << "round " << round << " ch " << int(ch);
  }
}

TEST_F(ListTest, LargeListsWithGarbageBehindTheTextsSortAsTheLiteralDescription) {
  // Long ranges are partitioned in blocks; names with long shared prefixes,
  // umlauts and bytes left behind the texts by earlier, longer values. Lists
  // whose names all fit 15 bytes are sorted on shorter keys, so half the
  // lists have only such names; first names longer than that (two alike in
  // their first 15 bytes) are in every list.
  const std::string shortNames[] = {"Meier", "meier", std::string("Müller"_cp), std::string("MÜLLER"_cp),
                                    std::string(15, 'k'), std::string(14, 'k'), std::string(14, 'k') + "a",
                                    "Schmidt", "Schmidthuber", "Schmidthube", "", "a", "Zz"};
  const std::string longNames[] = {std::string(29, 'k'), std::string(30, 'k'), std::string(28, 'k') + "a",
                                   std::string(16, 'k'), "Schmidthuber-Lang"};
  const std::string firsts[] = {"", "x", "X", "Anna", std::string("Änne"_cp), "anna",
                                "Anna-Katharina Maria", "Anna-Katharina Marie", "Anna-Katharina"};
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int n : {129, 300, 1000, 9999}) {
    for (bool withLong : {false, true}) {
      std::vector<Entry> entries;
      for (int k = 0; k < n; ++k) {
        // With long names enabled, about one pick in four comes from longNames.
        const std::string& name = withLong && next() % 4 == 0 ? longNames[next() % std::size(longNames)]
                                                              : shortNames[next() % std::size(shortNames)];
        // About a third of the names get a number 0..39 appended. substr keeps the result within
        // 30 bytes.
        entries.push_back({(name + (next() % 3 == 0 ? std::to_string(next() % 40) : "")).substr(0, 30),
                           firsts[next() % std::size(firsts)], std::to_string(k)});
      }
      Fill(entries);
      for (int32_t i = 1; i <= n; ++i) {
        store::AddressRecord& r = list.Slot(i);
        // Fills every byte after each text's length with random values. Literal reads only through
        // view(), so store's sort must ignore these bytes as well.
        for (size_t b = r.Name.len; b < 30; ++b) r.Name.data[b] = static_cast<char>(next());
        for (size_t b = r.Vorname.len; b < 30; ++b) r.Vorname.data[b] = static_cast<char>(next());
      }
      Literal literal;
      for (int32_t i = 0; i <= n; ++i) literal.slots.push_back(&list.Slot(i));
      literal.SortAddresses(1, n);
      std::vector<std::string> expected;
      for (int k = 1; k <= n; ++k) expected.push_back(literal.slots[static_cast<size_t>(k)]->Ort.get());
      store::SortAddresses(list, 1, n);
      ASSERT_EQ(Orte(), expected) << "n " << n << (withLong ? " with long names" : "");
    }
  }
}

TEST_F(ListTest, CaseAndUmlautsDoNotSeparateNamesAndFirstNamesDecide) {
  // Keys: MÜLLER, MÜLLER, ZANDER, ÄRGER, ÄRGER, ADLER. ADLER comes first, then the MÜLLER run
  // ordered ANNA before ZOE (2, 1), then ZANDER, then the ÄRGER run ordered A before B (5, 4).
  Fill({{std::string("MÜLLER"_cp), "Zoe", "1"},
        {std::string("müller"_cp), "anna", "2"},
        {"Zander", "Y", "3"},
        {std::string("ärger"_cp), "B", "4"},
        {std::string("Ärger"_cp), "A", "5"},
        {"adler", "c", "6"}});
  store::SortAddresses(list, 1, list.AddressCount);
  // Z before Ä/ä (0x8E sorts after Z); müller/MÜLLER are one key, ordered by first name.
  EXPECT_EQ(Orte(), (std::vector<std::string>{"6", "2", "1", "3", "5", "4"}));
}

TEST_F(ListTest, SortingASubRangeLeavesTheSlotsBeforeItAndNeverMovesTheHeader) {
  Fill({{"Z", "", "1"}, {"C", "", "2"}, {"B", "", "3"}, {"A", "", "4"}});
  // Sorts only slots 2..4, so C B A become A B C while Z stays in slot 1.
  store::SortAddresses(list, 2, 4);
  EXPECT_EQ(Orte(), (std::vector<std::string>{"1", "4", "3", "2"}));

  // An address that carries the header's own name must stay an address.
  Fill({{std::string(store::kHeaderName), "", "addr"}});
  store::SortAddresses(list, 1, 1);
  EXPECT_TRUE(store::IsHeader(list.Slot(0)));
  EXPECT_EQ(list.Slot(0).Ort.get(), "30");  // the header's own field
  EXPECT_EQ(list.Slot(1).Ort.get(), "addr");
}

// JumpMarks[m] holds the slot of the address with mark m after the sort. Both c (slot 3) and d
// (slot 4) carry mark 3, so the later slot, 4, is kept.
TEST_F(ListTest, SortRebuildsJumpMarksAndTheLaterAddressWins) {
  Fill({{"D", "", "d", 3}, {"A", "", "a", 7}, {"C", "", "c", 3}, {"B", "", "b", 0}});
  list.JumpMarks[5] = 2;  // stale entry, must be cleared
  store::SortAddresses(list, 1, list.AddressCount);
  ASSERT_EQ(Orte(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.JumpMarks[7], 1);
  EXPECT_EQ(list.JumpMarks[3], 4);  // c (3) and d (4) carry mark 3
  EXPECT_EQ(list.JumpMarks[5], 0);
}

TEST_F(ListTest, InsertSortedPlacesByNameBlankFirstNameAndKeepsMarksTrue) {
  Fill({{"Adler", "Karl", "1", 2}, {"Meier", "Hans", "2"}, {"Zander", "Udo", "3", 4}});
  store::SortAddresses(list, 1, 3);
  auto fresh = std::make_unique<store::AddressRecord>();
  fresh->Name.set("meier");
  fresh->Vorname.set("Anna");
  fresh->Ort.set("new");
  list.Slots[4] = std::move(fresh);
  list.AddressCount = 4;
  // The key "MEIER" ties with Meier; the new record takes slot 2 and pushes Meier and Zander down
  // one.
  EXPECT_EQ(store::InsertSorted(list), 2);
  EXPECT_EQ(Orte(), (std::vector<std::string>{"1", "new", "2", "3"}));
  // Adler's mark 2 still points to slot 1; Zander's mark 4 follows it from slot 3 to slot 4.
  EXPECT_EQ(list.JumpMarks[2], 1);
  EXPECT_EQ(list.JumpMarks[4], 4);  // Zander moved from 3 to 4

  // Beyond every key: stays last.
  auto last = std::make_unique<store::AddressRecord>();
  // Its key sorts after every name already in the list, so InsertSorted leaves it in slot 5.
  last->Name.set(std::string("Öztürk"_cp));
  list.Slots[5] = std::move(last);
  list.AddressCount = 5;
  EXPECT_EQ(store::InsertSorted(list), 5);
}

TEST_F(ListTest, RemoveCurrentAddressShiftsTheRestDown) {
  Fill({{"A", "", "1"}, {"B", "", "2", 6}, {"C", "", "3", 1}});
  store::SortAddresses(list, 1, 3);
  list.CurrentIndex = 2;
  // Removes slot 2 (B): C moves from slot 3 to slot 2, slot 3 is emptied, B's mark 6 is cleared
  // and C's mark 1 now points to slot 2.
  ASSERT_TRUE(store::RemoveCurrentAddress(list));
  EXPECT_EQ(list.AddressCount, 2);
  EXPECT_EQ(Orte(), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(list.Slots[3], nullptr);
  EXPECT_EQ(list.JumpMarks[6], 0);  // went with its address
  EXPECT_EQ(list.JumpMarks[1], 2);
  list.CurrentIndex = 3;
  // Index 3 is beyond AddressCount 2, so the call fails and nothing changes.
  EXPECT_FALSE(store::RemoveCurrentAddress(list));
  EXPECT_EQ(list.AddressCount, 2);
}

TEST_F(ListTest, FindByInitialIgnoresAsciiCaseButNotUmlauts) {
  Fill({{"Adler", ""}, {"bauer", ""}, {"Maier", ""}, {"meier", ""}, {"Mohr", ""}, {"Zander", ""},
        {std::string("Ärger"_cp), ""}, {std::string("Öl"_cp), ""}});
  // Sorted order: Adler, bauer, Maier, meier, Mohr, Zander, Ärger, Öl in slots 1..8. 'm' and 'M'
  // both find the first M, slot 3.
  store::SortAddresses(list, 1, list.AddressCount);
  ASSERT_EQ(list.Slot(3).Name.get(), "Maier");
  EXPECT_EQ(store::FindByInitial(list, 'm'), 3);
  EXPECT_EQ(store::FindByInitial(list, 'M'), 3);
  EXPECT_EQ(store::FindByInitial(list, 'B'), 2);
  EXPECT_EQ(store::FindByInitial(list, 'a'), 1);
  EXPECT_EQ(store::FindByInitial(list, 'q'), 0);
  EXPECT_EQ(store::FindByInitial(list, 0x8E), 7);  // Ä
  EXPECT_EQ(store::FindByInitial(list, 0x84), 0);  // ä is not upper-cased here
  EXPECT_EQ(store::FindByInitial(list, 0x94), 0);  // ö
  store::ResetList(list);
  // An empty list finds nothing.
  EXPECT_EQ(store::FindByInitial(list, 'A'), 0);
}

TEST_F(ListTest, FindByPrefixJoinsNameAndFirstNameAndHonoursTheGroups) {
  Fill({{"Meier", "Anton", "1", 0, 0x1}, {"Meier", "Hans", "2", 0, 0x2}, {"Meierhans", "", "3", 0, 0x4},
        {"Rarir", "Rudi", "4"}, {"Adler", "", "5"}});
  // Sorted order: Adler, Meier Anton, Meier Hans, Meierhans, Rarir. "meierha" matches name plus
  // first name "MeierHans" at Meier Hans before Meierhans.
  store::SortAddresses(list, 1, list.AddressCount);
  auto orte = Orte();
  // Maps an Ort id to its slot after sorting, so the expectations don't depend on a hand-written
  // order.
  auto at = [&](const std::string& ort) {
    for (size_t i = 0; i < orte.size(); ++i)
      if (orte[i] == ort) return static_cast<int32_t>(i + 1);
    return 0;
  };
  EXPECT_EQ(store::FindByPrefix(list, "meierha"), at("2"));
  EXPECT_EQ(store::FindByPrefix(list, "MEIER"), at("1"));
  EXPECT_EQ(store::FindByPrefix(list, "meier ha"), 0);  // no blank between the two
  EXPECT_EQ(store::FindByPrefix(list, "rarirru"), at("4"));
  EXPECT_EQ(store::FindByPrefix(list, ""), 0);
  EXPECT_EQ(store::FindByPrefix(list, "x"), 0);

  // Only Meierhans carries group bit 0x4, so the same prefix now finds it instead of Meier Hans.
  list.GroupFilter = 0x4;  // group 3 only
  EXPECT_EQ(store::FindByPrefix(list, "meierha"), at("3"));
  list.GroupFilter = 0x8;
  EXPECT_EQ(store::FindByPrefix(list, "meier"), 0);
  // kGroupAllBit selects every record, as if no filter were set.
  list.GroupFilter = store::kGroupAllBit;
  EXPECT_EQ(store::FindByPrefix(list, "meier"), at("1"));
}

// The own-address flag is looked up by index: the lowest flagged slot wins, and 0 means none is
// flagged.
TEST_F(ListTest, FindOwnAddressTakesTheLowestIndex) {
  Fill({{"A", ""}, {"B", ""}, {"C", ""}});
  EXPECT_EQ(store::FindOwnAddress(list), 0);
  store::SetOwnAddress(list.Slot(3), true);
  store::SetOwnAddress(list.Slot(2), true);
  EXPECT_EQ(store::FindOwnAddress(list), 2);
  store::SetOwnAddress(list.Slot(2), false);
  EXPECT_EQ(store::FindOwnAddress(list), 3);
}

TEST_F(ListTest, ReleaseFreesTheListTheHeaderAndANewRecordNotCountedYet) {
  Fill({{"A", ""}, {"B", ""}});
  // A record in slot 3, past AddressCount 2, must be freed as well.
  list.Slots[3] = std::make_unique<store::AddressRecord>();
  store::ReleaseAddresses(list);
  EXPECT_EQ(list.AddressCount, 0);
  for (size_t i = 0; i <= 3; ++i) EXPECT_EQ(list.Slots[i], nullptr) << i;
}

TEST(RecordTest, KennungAndGruppenHelpers) {
  store::AddressRecord r{};
  store::SetOwnAddress(r, true);
  store::SetJumpMark(r, 5);
  // Own-address bit 0x01 together with mark 5 shifted up by one bit gives 0x01 | 0x0A = 0x0B.
  EXPECT_EQ(r.Kennung, 0x0B);
  EXPECT_EQ(store::JumpMarkOf(r), 5);
  EXPECT_TRUE(store::IsOwnAddress(r));
  store::SetJumpMark(r, 0);
  EXPECT_EQ(r.Kennung, 0x01);
  // Gruppen holds the value least significant byte first: 0x105 becomes bytes 05, 01, 00.
  store::SetGruppen(r, 0x00000105);
  EXPECT_EQ(r.Gruppen[0], 0x05);
  EXPECT_EQ(r.Gruppen[1], 0x01);
  EXPECT_EQ(r.Gruppen[2], 0x00);
  EXPECT_EQ(store::GetGruppen(r), 0x105u);
  // 0x105 has bit 0x4 set but not bit 0x2.
  EXPECT_TRUE(store::InGroupSelection(r, 0x4));
  EXPECT_FALSE(store::InGroupSelection(r, 0x2));
  EXPECT_TRUE(store::InGroupSelection(r, store::kGroupAllBit));
}

TEST(RecordTest, PStringCutsToCapacity) {
  store::PString<3> s;
  // set keeps only the first 3 bytes.
  s.set("Deutschland");
  EXPECT_EQ(s.get(), "Deu");
  s.len = 200;  // as a damaged file might hold it
  // size() caps a length byte larger than the capacity.
  EXPECT_EQ(s.size(), 3u);
}

TEST(RecordTest, NormaliseCutsLengthsAndZeroesTheBytesBehindEachText) {
  store::AddressRecord r{};
  // Fills every byte, length bytes included, with 'x' (0x78).
  std::memset(static_cast<void*>(&r), 'x', sizeof r);
  r.Name.len = 3;
  // A length of 250 is cut to Land's capacity of 3.
  r.Land.len = 250;
  r.Kennung = 0x07;
  store::NormaliseRecord(r);
  EXPECT_EQ(r.Name.get(), "xxx");
  EXPECT_EQ(r.Name.data[3], 0);
  EXPECT_EQ(r.Name.data[29], 0);
  EXPECT_EQ(r.Land.len, 3);
  EXPECT_EQ(r.Land.get(), "xxx");
  EXPECT_EQ(r.Vorname.len, 30);  // 'x' = 120 > 30: cut
  EXPECT_EQ(r.Vorname.size(), 30u);
  EXPECT_EQ(r.Kennung, 0x07);
  // Gruppen and Kennung are not text fields and keep their 'x' bytes: four 0x78 bytes read as
  // 0x78787878.
  EXPECT_EQ(store::GetGruppen(r), 0x78787878u);
}

TEST(RecordTest, NormaliseMatchesCopyingEveryTextIntoAZeroedRecord) {
  struct Field {
    size_t offset, capacity;
  };
  // Each pair is the offset of a length byte and the text capacity that follows it. For example,
  // {0, 30} covers bytes 0..30, and the next field starts at 31.
  const Field fields[] = {{0, 30},   {31, 30},  {62, 30},  {93, 10},  {104, 30}, {135, 3},   {139, 20},
                          {160, 20}, {181, 20}, {202, 15}, {218, 15}, {234, 15}, {250, 20}, {271, 10},
                          {282, 25}, {308, 25}, {334, 55}, {390, 55}, {447, 12}};
  uint32_t seed = 5;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint8_t>(seed >> 16); };
  for (int round = 0; round < 2000; ++round) {
    unsigned char bytes[sizeof(store::AddressRecord)];
    for (unsigned char& b : bytes) b = next();
    // Every length from 0 to past the capacity, and some far beyond.
    for (const Field& f : fields) bytes[f.offset] = static_cast<uint8_t>(round % 3 == 0 ? next() : next() % 58);
    unsigned char expected[sizeof bytes] = {};
    std::memcpy(expected, bytes, sizeof bytes);
    for (const Field& f : fields) {
      const size_t len = std::min<size_t>(bytes[f.offset], f.capacity);
      expected[f.offset] = static_cast<unsigned char>(len);
      // Zeroes the capacity - len bytes after the text. For capacity 30 and len 12, these are
      // bytes offset + 13 through offset + 30.
      std::memset(expected + f.offset + 1 + len, 0, f.capacity - len);
    }
    store::AddressRecord r;
    std::memcpy(static_cast<void*>(&r), bytes, sizeof bytes);
    store::NormaliseRecord(r);
    // Compares the whole record, so every byte outside the texts must come through NormaliseRecord
    // unchanged.
    ASSERT_EQ(std::memcmp(&r, expected, sizeof expected), 0) << "round " << round;
  }
}

}  // namespace
