// The browse list (F2) on the virtual console: the window and its page, the
// highlight, scrolling by one line at the edges, the typed beginning of a
// name, PgUp/PgDn through all character values, Home/End, Enter and Esc.
#include <gtest/gtest.h>

#include <tuple>

#include "browse/browse_list.h"
#include "browse_fixture.h"

using namespace platform::literals;

namespace {

using namespace browsetest;
using testkeys::Ext;
using testkeys::Plain;

// The list window: columns 12..68, rows 3..21 on 25 rows; the inside starts
// at column 13, row 4; the entry lines at inside column 2 (absolute 14).
constexpr int kInsideX = 13, kInsideY = 4, kLines = 17, kBottom = 21;

class BrowseListTest : public BrowseTest {
 protected:
  static int Row(int r) { return kInsideY + r - 1; }
  std::string Line(int r) const { return Trimmed(kInsideX + 1, Row(r), 54); }
  std::string Counter() const { return con->Text(57, kBottom, 9); }
  // The row whose bar carries the dialog colour, 0 if none.
  int HighlightedRow() const {
    int found = 0;
    for (int r = 1; r <= kLines; ++r) {
      if (AttrsAre(kInsideX + 1, Row(r), 53, kDialog)) {
        EXPECT_EQ(found, 0) << "two highlighted rows";
        found = r;
      } else {
        EXPECT_TRUE(AttrsAre(kInsideX + 1, Row(r), 53, kScreen)) << "row " << r;
      }
    }
    return found;
  }
  std::string EntryLineOf(int i) {
    std::string line = Rec(i).Name.get();
    if (!Rec(i).Vorname.empty()) line += " " + Rec(i).Vorname.get();
    return line;
  }
  // Runs the browse list until the script ends, leaving it open to look at.
  void RunOpen() { EXPECT_THROW(browse::BrowseList(List()), platform::ScriptExhausted); }
};

TEST_F(BrowseListTest, WindowPageHighlightAndStatusMarks) {
  SetList({{"Adam", "Anna"}, {"Berta"}, {"Cesar", "Carl"}, {"Dora"}, {"Emil", "Egon"}});
  store::SetOwnAddress(Rec(2), true);
  List().OwnAddressIndex = 2;
  List().CurrentIndex = 2;
  MainScreen();
  RunOpen();
  EXPECT_NE(con->RowText(3).find("[Browse]"), std::string::npos);
  EXPECT_EQ(uint8_t(con->CharAt(12, 3)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(68, 21)), 0xBC);
  // The page starts with the current address; an address without first
  // name has no trailing blank.
  EXPECT_EQ(Line(1), "Berta");
  EXPECT_EQ(con->Text(kInsideX + 1, Row(1), 6), "Berta ");
  EXPECT_EQ(con->AttrAt(kInsideX + 6, Row(1)), kDialog);  // the bar, not a written blank
  EXPECT_EQ(Line(2), "Cesar Carl");
  EXPECT_EQ(Line(4), "Emil Egon");
  EXPECT_EQ(Line(5), "");
  EXPECT_EQ(HighlightedRow(), 1);
  EXPECT_EQ(con->AttrAt(kInsideX, Row(1)), kScreen);       // column 1 stays
  EXPECT_EQ(con->AttrAt(kInsideX + 54, Row(1)), kScreen);  // behind the 53 cells
  // Frame marks: counter with '*' at the own address, frame characters
  // where the typed text goes.
  EXPECT_EQ(con->Text(56, kBottom, 11), "[   2*   5]");
  EXPECT_TRUE(AttrsAre(57, kBottom, 9, kCounter));
  EXPECT_EQ(con->Text(13, kBottom, 27), std::string(27, char(0xCD)));
  // The browse key bar.
  EXPECT_NE(con->RowText(24).find("A...Z Suche"), std::string::npos);
  EXPECT_NE(con->RowText(25).find("Ret Zurück mit Adresse"_cp), std::string::npos);
}

TEST_F(BrowseListTest, FiveAddressesDownStopsAtTheLastAndEnterKeepsIt) {
  SetList({{"Adam"}, {"Berta"}, {"Cesar"}, {"Dora"}, {"Emil"}});
  MainScreen();
  for (int i = 0; i < 6; ++i) Keys({testkeys::kDown});
  Keys({testkeys::kEnter});
  browse::BrowseList(List());
  EXPECT_EQ(List().CurrentIndex, 5);
  // Back on the main screen: the address window shows the kept address.
  EXPECT_EQ(ShownName(), "Emil");
  EXPECT_EQ(con->Text(64, 18, 9), "   5/   5");
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
  EXPECT_EQ(tui::WindowDepth(), 1);  // the address window again
}

TEST_F(BrowseListTest, FiveAddressesShowFiveLinesAndDownOnTheFifthDoesNothing) {
  SetList({{"Adam"}, {"Berta"}, {"Cesar"}, {"Dora"}, {"Emil"}});
  MainScreen();
  for (int i = 0; i < 5; ++i) Keys({testkeys::kDown});
  RunOpen();
  EXPECT_EQ(Line(1), "Adam");
  EXPECT_EQ(Line(5), "Emil");
  EXPECT_EQ(Line(6), "");
  EXPECT_EQ(HighlightedRow(), 5);
  EXPECT_EQ(Counter(), "   5/   5");
}

TEST_F(BrowseListTest, DownOnTheLastRowScrollsTheListUpByOneLine) {
  SetNumberedList(30);
  MainScreen();
  for (int i = 0; i < 17; ++i) Keys({testkeys::kDown});
  RunOpen();
  // A new page would start with the current address; the scroll keeps the
  // lines above it and adds the new one at the bottom.
  for (int r = 1; r <= kLines; ++r)
    EXPECT_EQ(Line(r), "A" + std::string(r + 1 < 10 ? "000" : "00") + std::to_string(r + 1));
  EXPECT_EQ(HighlightedRow(), kLines);
  EXPECT_EQ(Counter(), "  18/  30");
  // The frame below the inside is untouched by the scroll.
  EXPECT_EQ(uint8_t(con->CharAt(40, kBottom)), 0xCD);
}

TEST_F(BrowseListTest, UpOnTheFirstRowScrollsDownAndInsertsTheAddressAbove) {
  SetNumberedList(30);
  List().CurrentIndex = 10;
  MainScreen();
  Keys({testkeys::kUp, testkeys::kUp});
  RunOpen();
  EXPECT_EQ(Line(1), "A0008");
  EXPECT_EQ(Line(2), "A0009");
  EXPECT_EQ(Line(3), "A0010");
  EXPECT_EQ(Line(kLines), "A0024");  // the last line of the first page went down and out
  EXPECT_EQ(HighlightedRow(), 1);
  EXPECT_EQ(Counter(), "   8/  30");
}

TEST_F(BrowseListTest, UpAndDownWithinThePageOnlyMoveTheBar) {
  SetNumberedList(30);
  List().CurrentIndex = 5;
  MainScreen();
  Keys({testkeys::kDown, testkeys::kDown, testkeys::kDown, testkeys::kUp});
  RunOpen();
  EXPECT_EQ(Line(1), "A0005");
  EXPECT_EQ(HighlightedRow(), 3);
  EXPECT_EQ(Counter(), "   7/  30");
  // Up on the first address does nothing.
  tui::CloseAllWindows();
  List().CurrentIndex = 1;
  MainScreen();
  Keys({testkeys::kUp});
  RunOpen();
  EXPECT_EQ(Line(1), "A0001");
  EXPECT_EQ(HighlightedRow(), 1);
  EXPECT_EQ(List().CurrentIndex, 1);
}

TEST_F(BrowseListTest, EscRestoresTheAddressOfEntryEnterKeepsTheHighlightedOne) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Esc" : "Enter");
    tui::CloseAllWindows();
    SetNumberedList(30);
    List().CurrentIndex = 4;
    MainScreen();
    Keys({testkeys::kDown, testkeys::kDown, testkeys::kEnd, testkeys::kUp});
    Keys({escape ? testkeys::kEsc : testkeys::kEnter});
    browse::BrowseList(List());
    EXPECT_EQ(List().CurrentIndex, escape ? 4 : 29);
    EXPECT_EQ(ShownName(), escape ? "A0004" : "A0029");
    EXPECT_EQ(tui::WindowDepth(), 1);
    EXPECT_EQ(con->Text(12, 3, 1), "\xB0");  // the list window is gone
  }
}

TEST_F(BrowseListTest, TypedLettersJumpWithinTheSelectionAndAMissBeeps) {
  SetList({{"Adam"}, {"Meier", "Hans"}, {"Meise", "", 0x1}, {"Meixner", "", 0x1}, {"Zorn"}});
  MainScreen();
  Type("mei");
  RunOpen();
  EXPECT_EQ(List().CurrentIndex, 2);
  EXPECT_EQ(Line(1), "Meier Hans");
  EXPECT_EQ(con->Text(13, kBottom, 6), "[MEI]\xCD");
  EXPECT_EQ(con->beeps(), 0);

  // With group 1 selected the same letters find Meise; one more letter that
  // matches nothing beeps and starts the text over.
  tui::CloseAllWindows();
  List().CurrentIndex = 1;
  List().GroupFilter = 0x1;
  MainScreen();
  Type("meiq");
  RunOpen();
  EXPECT_EQ(List().CurrentIndex, 3);
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_EQ(con->Text(13, kBottom, 27), std::string(27, char(0xCD)));
  // The whole list is still listed, outside the selection too.
  EXPECT_EQ(Line(2), "Meixner");
  // A letter after the restart begins a new text; digits and blanks change nothing.
  tui::CloseAllWindows();
  List().CurrentIndex = 1;
  List().GroupFilter = store::kAllGroups;
  MainScreen();
  Type("z1 ");
  RunOpen();
  EXPECT_EQ(List().CurrentIndex, 5);
  EXPECT_EQ(con->Text(13, kBottom, 3), "[Z]");
}

TEST_F(BrowseListTest, TextIsKeptToTwentyFiveLettersAndExtendedKeysClearIt) {
  SetList({{"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, {"Zorn"}});
  MainScreen();
  Type(std::string(27, 'a'));
  RunOpen();
  EXPECT_EQ(List().CurrentIndex, 1);
  EXPECT_EQ(con->Text(13, kBottom, 27), "[" + std::string(25, 'A') + "]");
  EXPECT_EQ(con->beeps(), 0);
  tui::CloseAllWindows();
  MainScreen();
  Type("aa");
  Keys({testkeys::kDown});
  RunOpen();
  EXPECT_EQ(con->Text(13, kBottom, 27), std::string(27, char(0xCD)));
}

TEST_F(BrowseListTest, PageKeysStepThroughEveryCharacterValue) {
  // Ä (0x8E) and Ö (0x99) sort after Z; the main screen's PgDn stops at Z.
  SetList({{"Adam"}, {"Berta"}, {"Yak"}, {"Zorn"}, {"Ärger"_cp}, {"Öhler"_cp}});
  struct Case {
    int from;
    testkeys::K key;
    int to;
  };
  const Case cases[] = {
      {3, Ext(keys::kPgDn), 4},  // Y to Z
      {4, Ext(keys::kPgDn), 4},  // nothing after Z
      {1, Ext(keys::kPgDn), 2},  // A to B
      {5, Ext(keys::kPgDn), 6},  // Ä to Ö
      {6, Ext(keys::kPgUp), 5},  // Ö to Ä
      {5, Ext(keys::kPgUp), 4},  // Ä down to Z
      {2, Ext(keys::kPgUp), 1},  // B to A
      {1, Ext(keys::kPgUp), 1},  // A: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    tui::CloseAllWindows();
    List().CurrentIndex = c.from;
    MainScreen();
    Keys({c.key});
    RunOpen();
    EXPECT_EQ(List().CurrentIndex, c.to);
    EXPECT_EQ(Line(1), EntryLineOf(c.to)) << "page redrawn from the new address";
  }
  // Without a Z the next initial after Y is the umlaut; the lower-case
  // values between (which the initial search reads as capitals) do not
  // lead back to A. From the umlaut down it is Y again.
  for (auto [from, key, to] : {std::tuple{2, keys::kPgDn, 3}, std::tuple{3, keys::kPgUp, 2}}) {
    tui::CloseAllWindows();
    SetList({{"Adam"}, {"Yak"}, {"Ärger"_cp}});
    List().CurrentIndex = from;
    MainScreen();
    Keys({Ext(key)});
    RunOpen();
    EXPECT_EQ(List().CurrentIndex, to) << from;
  }
}

TEST_F(BrowseListTest, HomeAndEndRedrawOnlyWhenTheyMove) {
  SetNumberedList(30);
  MainScreen();
  Keys({testkeys::kDown, testkeys::kHome});
  RunOpen();
  EXPECT_EQ(List().CurrentIndex, 1);
  EXPECT_EQ(HighlightedRow(), 1);
  EXPECT_EQ(Line(2), "A0002");
  // Home on address 1: the page stays as it is (a cell written into the
  // inside survives); End draws a new page with the last address alone.
  tui::CloseAllWindows();
  MainScreen();
  Keys({testkeys::kHome});
  RunOpen();
  EXPECT_EQ(Line(1), "A0001");
  tui::CloseAllWindows();
  MainScreen();
  Keys({testkeys::kEnd});
  RunOpen();
  EXPECT_EQ(List().CurrentIndex, 30);
  EXPECT_EQ(Line(1), "A0030");
  EXPECT_EQ(Line(2), "");
}

}  // namespace
