// The jump to the last caller: the number match, the name match by the last
// word, and the two notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/address_list.h"
#include "tel/caller_id.h"

namespace {

struct Entry {
  const char* name;
  const char* vorname;
  const char* tel1 = "";
  const char* tel2 = "";
  const char* tel3 = "";
  uint32_t groups = 0;
};

std::unique_ptr<store::AddressList> MakeList(std::initializer_list<Entry> entries) {
  auto list = std::make_unique<store::AddressList>();
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  int32_t i = 0;
  for (const Entry& e : entries) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(e.name);
    r->Vorname.assign_clean(e.vorname);
    r->Telefon1.assign_clean(e.tel1);
    r->Telefon2.assign_clean(e.tel2);
    r->Telefon3.assign_clean(e.tel3);
    store::SetGruppen(*r, e.groups);
    list->Slots[size_t(++i)] = std::move(r);
  }
  list->AddressCount = i;
  list->CurrentIndex = 1;
  return list;
}

using Kind = tel::CallerMatch::Kind;

TEST(FindLastCaller, NumberThenNameThenNothing) {
  auto list = MakeList({
      {"Adam", "Anton", "0301"},
      {"Bauer", "Berta", "", "030 / 123 45-67"},
      {"Meier", "Hans", "", "", "+49 30 999"},
      {"Meierhof", "Karl", "0301234567"},  // same number as Bauer, later in the list
  });
  struct Case {
    std::string announcement;
    Kind kind;
    int32_t index;
  } cases[] = {
      {"", Kind::NoCaller, 0},
      {"0301234567", Kind::NoCaller, 0},
      {"0301234567 Calling", Kind::NoCaller, 0},  // the word is case-sensitive
      {"calling", Kind::Empty, 0},
      {" \t calling", Kind::Empty, 0},
      // Digits alone match Telefon2 with blanks, slashes and dashes; the first address wins.
      {"0301234567 calling", Kind::Number, 2},
      {"0301234567calling", Kind::Number, 2},
      {"\t0301234567  calling from afar", Kind::Number, 2},
      {"4930999 calling", Kind::Number, 3},
      // Exact: without the country code the stored number does not match;
      // the text is then taken as a name and finds none.
      {"30999 calling", Kind::NotFound, 0},
      {"030123456 calling", Kind::NotFound, 0},
      // Digits and a name never match by number; the last word is the name.
      {"0301234567 Adam calling", Kind::Name, 1},
      {"Herr Meier calling", Kind::Name, 3},
      {"hans meierho calling", Kind::Name, 4},  // letter case ignored
      {"Frau Berta Bauer calling", Kind::Name, 2},
      {"Unbekannt Zorro calling", Kind::NotFound, 0},
      // Only 50 characters of the announcement exist.
      {std::string(44, 'x') + " calling", Kind::NoCaller, 0},
      {std::string(36, ' ') + "Bauer calling", Kind::Name, 2},
  };
  for (const Case& c : cases) {
    tel::CallerMatch m = tel::FindLastCaller(*list, c.announcement);
    EXPECT_EQ(m.kind, c.kind) << c.announcement;
    EXPECT_EQ(m.index, c.index) << c.announcement;
  }
}

TEST(FindLastCaller, NameWithinTheGroupSelectionNumbersInAll) {
  auto list = MakeList({
      {"Adam", "Anton", "111", "", "", 1},
      {"Bauer", "Berta", "222", "", "", 2},
  });
  list->GroupFilter = 1;  // group 1 only
  EXPECT_EQ(tel::FindLastCaller(*list, "Bauer calling").kind, Kind::NotFound);
  EXPECT_EQ(tel::FindLastCaller(*list, "Adam calling").index, 1);
  tel::CallerMatch byNumber = tel::FindLastCaller(*list, "222 calling");
  EXPECT_EQ(byNumber.kind, Kind::Number);
  EXPECT_EQ(byNumber.index, 2);
}

TEST(LastCaller, KeptToFiftyCharacters) {
  tel::SetLastCaller(std::string(60, 'a'));
  EXPECT_EQ(tel::LastCaller(), std::string(50, 'a'));
  tel::SetLastCaller("");
  EXPECT_EQ(tel::LastCaller(), "");
}

}  // namespace
