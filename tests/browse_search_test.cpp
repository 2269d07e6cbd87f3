// The global search: WildcardDistance case by case (the quick rejections
// included), the walk over all fields of all addresses regardless of the
// group selection, each stop with its highlight and keys, the final beep, and
// the input box with SEARCHSTR.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "browse/global_search.h"
#include "browse/wildcard.h"
#include "browse_fixture.h"
#include "core/config.h"

using namespace platform::literals;

namespace {

using namespace browsetest;
using browse::kTooFar;
using browse::WildcardDistance;
using testkeys::Plain;

struct DistanceCase {
  int k;
  std::string_view pattern, text;
  int want;
};

TEST(WildcardDistance, Cases) {
  const DistanceCase cases[] = {
      // Whole-text matches with the stars the search adds.
      {1, "*MEIER*", "MEIER", 0},
      {1, "*MEIER*", "OBERMEIER", 0},
      {1, "*MEIER*", "MEIERHOF", 0},
      {1, "*MEIER*", "HANS.MEIER@EXAMPLE.ORG", 0},
      {1, "*MEIER*", "MAIER", 1},
      {1, "*MEIER*", "MUELLER", kTooFar},
      {1, "*M?LLER*", "M\x9ALLER", 0},  // MÜLLER
      {1, "*M?LLER*", "MILLER", 0},
      {1, "*M?LLER*", "MUELLER", 1},
      {1, "*0761*12*", "0761/4412", 0},
      {1, "*0761*12*", "0761", kTooFar},
      {1, "*0761*12*", "12/0761", kTooFar},  // 12 before 0761: two missing
      // No stars: the whole text against the whole pattern.
      {1, "ABC", "ABC", 0},
      {1, "ABC", "ABD", 1},
      {1, "ABC", "AB", 1},
      {1, "ABC", "ABCD", 1},
      {1, "ABC", "ABCDE", kTooFar},  // longer than the pattern by more than k
      {1, "ABC", "A", kTooFar},      // shorter by more than k
      {2, "ABC", "A", 2},
      {1, "A?C", "AXC", 0},
      {1, "A?C", "AC", 1},
      {0, "A?C", "AXC", 0},
      {0, "ABC", "ABD", kTooFar},
      // k = 0 rejects a first character that differs at once...
      {0, "XBC", "ABC", kTooFar},
      // ...but not when the pattern starts with a wildcard.
      {0, "?BC", "ABC", 0},
      {0, "*C", "ABC", 0},
      // k = 1: neither of the first two pattern characters among the first
      // two text characters.
      {1, "XYAB", "ABAB", kTooFar},
      {1, "XAB", "AB", 1},  // X deleted: A is among the first two
      {1, "?YAB", "ABAB", 1},
      // Stars alone and empty sides.
      {1, "*", "", 0},
      {1, "*", "ANYTHING", 0},
      {1, "**", "", 0},
      {1, "", "", 1},  // an empty pattern is one difference from anything
      {0, "", "", kTooFar},
      {1, "", "AB", kTooFar},
      {1, "A", "", 1},
      {1, "AB", "", kTooFar},
      {1, "?", "", 1},
      {1, "*A", "", 1},
      {1, "*A*", "", 1},
      {1, "*AB*", "", kTooFar},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_EQ(WildcardDistance(uint8_t(c.k), c.pattern, c.text), c.want)
        << "k=" << c.k << " pattern=" << c.pattern << " text=" << c.text;
  }
}

TEST(WildcardDistance, LongPatternsAndTextsStayExact) {
  // A pattern of more than 20000 characters answers 1 unseen.
  EXPECT_EQ(WildcardDistance(1, std::string(20001, 'A'), "A"), 1);
  EXPECT_EQ(WildcardDistance(1, std::string(600, 'A'), std::string(600, 'A')), 0);
  // Distances past 255 do not wrap round to small ones.
  const std::string text(600, 'B');
  EXPECT_EQ(WildcardDistance(254, "*" + std::string(300, 'A') + "*", text), kTooFar);
  EXPECT_EQ(WildcardDistance(254, std::string(300, 'B') + "*", text), 0);
  EXPECT_EQ(WildcardDistance(254, "*" + std::string(300, 'B'), text), 0);
  EXPECT_EQ(WildcardDistance(1, std::string(300, 'B') + "A", std::string(301, 'B')), 1);
}

// Addresses for the walk; the index of each is its place in the list.
class SearchTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    SetList({{"Adam"}, {"Meier", "Hans"}, {"Miller"}, {"Mueller"}, {"Müller"_cp, "", 0x2}, {"Obermeier"}, {"Zorn"}});
    Rec(1).eMail.assign_clean("adam.meier@example.org");
    Rec(2).Ort.assign_clean("Meiersdorf");
    Rec(3).Telefon2.assign_clean("0761/4412");
    Rec(7).User2.assign_clean("meier");
    List().CurrentIndex = 7;
    List().GroupFilter = 0x2;  // only Müller is in the selection
    MainScreen();
  }
  std::vector<std::tuple<int, int, std::string>> Hits(std::string_view pattern, bool* walked = nullptr) {
    std::vector<std::tuple<int, int, std::string>> hits;
    const bool all = browse::SearchAddresses(List(), pattern, [&](int i, int f, std::string_view text) {
      hits.emplace_back(i, f, std::string(text));
      return true;
    });
    if (walked) *walked = all;
    return hits;
  }
};

TEST_F(SearchTest, WalksEveryFieldInFormOrderRegardlessOfTheSelection) {
  bool walked = false;
  using H = std::tuple<int, int, std::string>;
  EXPECT_EQ(Hits("*MEIER*", &walked), (std::vector<H>{{1, 14, "ADAM.MEIER@EXAMPLE.ORG"},
                                                      {2, 0, "MEIER"},
                                                      {2, 5, "MEIERSDORF"},
                                                      {6, 0, "OBERMEIER"},
                                                      {7, 17, "MEIER"}}));
  EXPECT_TRUE(walked);
  EXPECT_EQ(con->beeps(), 1);  // the end of the walk
  EXPECT_EQ(Hits("*M?LLER*"), (std::vector<H>{{3, 0, "MILLER"}, {5, 0, "M\x9ALLER"}}));
  EXPECT_EQ(Hits("*0761*12*"), (std::vector<H>{{3, 8, "0761/4412"}}));
  EXPECT_TRUE(Hits("*NIEMAND*").empty());
  EXPECT_EQ(con->beeps(), 4);  // every walk to the end beeps, also without a hit
  EXPECT_EQ(List().CurrentIndex, 7);
}

// The walk skips fields that lack a letter of the pattern; over random names
// and patterns it must find exactly the fields of distance 0.
TEST_F(SearchTest, FindsExactlyTheFieldsOfDistanceZero) {
  std::mt19937 rng(7);
  const std::string letters = "AB\x8E";  // Ä among them
  auto randomText = [&](const std::string& alphabet, int most) {
    std::string t(rng() % (most + 1), ' ');
    for (char& c : t) c = alphabet[rng() % alphabet.size()];
    return t;
  };
  std::vector<std::string> names;
  for (int i = 1; i <= 7; ++i) {
    names.push_back(randomText(letters, 6));
    Rec(i) = store::AddressRecord{};
    Rec(i).Name.assign_clean(names.back());
  }
  int hitsSeen = 0;
  for (int round = 0; round < 400; ++round) {
    const std::string pattern = randomText(letters + "*?", 5);
    std::vector<std::tuple<int, int, std::string>> expected;
    for (int i = 1; i <= 7; ++i)
      for (int f = 0; f < 18; ++f) {
        const std::string text = f == 0 ? names[size_t(i - 1)] : "";
        if (WildcardDistance(1, pattern, text) == 0) expected.emplace_back(i, f, text);
      }
    ASSERT_EQ(Hits(pattern), expected) << "pattern '" << pattern << "'";
    hitsSeen += int(expected.size());
  }
  EXPECT_GT(hitsSeen, 100);  // the rounds did find fields, not only misses
}

TEST_F(SearchTest, AStopThatEndsTheSearchEndsItWithoutABeep) {
  int calls = 0;
  EXPECT_FALSE(browse::SearchAddresses(List(), "*MEIER*", [&](int, int, std::string_view) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(SearchTest, ShowSearchHitHighlightsTheFieldAndAsks) {
  Keys({Plain('x'), testkeys::kDown, Plain('w')});
  EXPECT_TRUE(browse::ShowSearchHit(List(), 2, 5, "MEIERSDORF"));
  EXPECT_EQ(List().CurrentIndex, 2);
  EXPECT_EQ(ShownName(), "Meier");
  // Ort at inside (9,6): absolute column 15, row 10; upper case, dialog colour.
  EXPECT_EQ(con->Text(15, 10, 11), "MEIERSDORF ");
  EXPECT_TRUE(AttrsAre(15, 10, 10, kDialog));
  EXPECT_EQ(con->AttrAt(25, 10), kScreen);
  EXPECT_EQ(tui::WindowDepth(), 1);

  // The question: columns 22..58, rows 18..22, the key line from column 25.
  EXPECT_THROW(browse::ShowSearchHit(List(), 6, 0, "OBERMEIER"), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(25, 20, 33), "Suche [A]bbrechen [W]iederholen  ");
  EXPECT_EQ(con->AttrAt(32, 20), kAccent);  // A
  EXPECT_EQ(con->AttrAt(31, 20), kDialog);  // [
  EXPECT_EQ(uint8_t(con->CharAt(22, 18)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(58, 22)), 0xBC);
  EXPECT_EQ(con->Text(15, 6, 10), "OBERMEIER ");
}

TEST_F(SearchTest, AbortShowsTheAddressAgainAndEnglishTakesR) {
  for (uint8_t key : {uint8_t('a'), keys::kEsc}) {
    Keys({Plain(key)});
    EXPECT_FALSE(browse::ShowSearchHit(List(), 6, 0, "OBERMEIER"));
    EXPECT_EQ(List().CurrentIndex, 6);
    EXPECT_EQ(con->Text(15, 6, 10), "Obermeier ");
    EXPECT_EQ(con->AttrAt(15, 6), kScreen);
  }
  // R is W in English only; W works in both.
  Keys({Plain('r'), Plain('a')});
  EXPECT_FALSE(browse::ShowSearchHit(List(), 6, 0, "OBERMEIER"));
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(browse::ShowSearchHit(List(), 6, 0, "OBERMEIER"), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(25, 20, 25), "[A]bort [R]epeat search  ");
  tui::CloseAllWindows();
  MainScreen();
  Keys({Plain('r')});
  EXPECT_TRUE(browse::ShowSearchHit(List(), 6, 0, "OBERMEIER"));
  Keys({Plain('w')});
  EXPECT_TRUE(browse::ShowSearchHit(List(), 6, 0, "OBERMEIER"));
}

TEST_F(SearchTest, GlobalSearchStopsTwiceInOneAddressThenBeepsAtTheEnd) {
  core::TheConfig().SEARCHSTR = 0;
  Keys({testkeys::kF1});  // no help in this box
  Type("meier\r");
  Type("wwww");
  Keys({Plain('w')});
  browse::GlobalSearch(List());
  // Five stops, the last one answered W: the beep, and the last address
  // stopped at stays current.
  EXPECT_EQ(List().CurrentIndex, 7);
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_EQ(browse::Search().LastSearchWord, "*MEIER*");
  EXPECT_EQ(con->Text(15 + 32, 16, 5), "MEIER");  // User2 at inside (41,12), still highlighted
  EXPECT_EQ(tui::WindowDepth(), 1);
}

TEST_F(SearchTest, GlobalSearchStopsAtTheFirstHitAndAbortKeepsIt) {
  core::TheConfig().SEARCHSTR = 0;
  Type("m?ller\r");
  Type("a");
  browse::GlobalSearch(List());
  EXPECT_EQ(List().CurrentIndex, 3);
  EXPECT_EQ(ShownName(), "Miller");
  EXPECT_EQ(con->beeps(), 0);
  // The group selection is ignored: Müller is found although only Miller
  // was outside the selection... and the other way round.
  Type("m?ller\r");
  Type("w");
  Type("a");
  browse::GlobalSearch(List());
  EXPECT_EQ(List().CurrentIndex, 5);
}

TEST_F(SearchTest, InputBoxLayoutAndNothingForAnEmptyWordOrEsc) {
  core::TheConfig().SEARCHSTR = 0;
  EXPECT_THROW(browse::GlobalSearch(List()), platform::ScriptExhausted);
  // Columns 18..62, rows 18..22; "Suchwort : " at inside (2,2), the input
  // from inside column 13 (absolute 31), 30 cells in the edit colour.
  EXPECT_NE(con->RowText(18).find("[Wildcard Suche]"), std::string::npos);
  EXPECT_EQ(con->Text(20, 20, 11), "Suchwort : ");
  EXPECT_TRUE(AttrsAre(31, 20, 30, kEdit));
  EXPECT_EQ(con->AttrAt(61, 20), kDialog);
  EXPECT_TRUE(con->CursorVisible());

  for (std::string_view input : {"\r", "   \r", "meier\x1b"}) {
    tui::CloseAllWindows();
    MainScreen();
    Type(input);
    browse::GlobalSearch(List());
    EXPECT_EQ(List().CurrentIndex, 7);
    EXPECT_EQ(con->beeps(), 0);
    EXPECT_EQ(tui::WindowDepth(), 1);
    EXPECT_FALSE(con->CursorVisible());
  }
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  MainScreen();
  EXPECT_THROW(browse::GlobalSearch(List()), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(18).find("[Wildcard Search]"), std::string::npos);
  EXPECT_EQ(con->Text(20, 20, 11), "Search   : ");
}

TEST_F(SearchTest, SearchStrOffersTheLastWordWithoutItsStars) {
  core::TheConfig().SEARCHSTR = 1;
  Type("Meier*\r");  // a star typed at the end is kept, not doubled
  Type("a");
  browse::GlobalSearch(List());
  EXPECT_EQ(browse::Search().LastSearchWord, "*MEIER*");
  EXPECT_EQ(List().CurrentIndex, 1);
  // The next box offers MEIER; Enter at once searches it again.
  EXPECT_THROW(browse::GlobalSearch(List()), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(31, 20, 6), "MEIER ");
  tui::CloseAllWindows();
  MainScreen();
  Type("\ra");
  browse::GlobalSearch(List());
  EXPECT_EQ(List().CurrentIndex, 1);
  // With SEARCHSTR 0 the box is empty and the word forgotten.
  core::TheConfig().SEARCHSTR = 0;
  tui::CloseAllWindows();
  MainScreen();
  EXPECT_THROW(browse::GlobalSearch(List()), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(31, 20, 6), "      ");
  EXPECT_EQ(browse::Search().LastSearchWord, "");
}

}  // namespace
