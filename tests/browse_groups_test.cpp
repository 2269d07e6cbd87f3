// The group manager (Alt-G): the ten lines, the keys that toggle and move,
// the fall-back to group 10 after every key, Esc restoring the selection of
// entry, and the three "[DWIM-Funktion]" notices.
#include <gtest/gtest.h>

#include "browse/group_manager.h"
#include "browse_fixture.h"
#include "core/config.h"

using namespace platform::literals;

namespace {

using namespace browsetest;
using testkeys::Ext;
using testkeys::Plain;

constexpr uint32_t kAll = store::kAllGroups;
constexpr char kMark = char(0xFE);

// The window: columns 9..71, rows 7..18; line g on absolute row 7 + g, its
// mark at column 11, number at 13, count at 15..18, name from 20.
class GroupManagerTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    // Group 1: Adam, Cesar; group 2: Berta; group 3: Cesar; Dora none.
    SetList({{"Adam", "", 0x1}, {"Berta", "", 0x2}, {"Cesar", "", 0x5}, {"Dora"}});
    List().CurrentIndex = 4;
    MainScreen();
  }
  static int Y(int g) { return 7 + g; }
  bool Marked(int g) const { return con->CharAt(11, Y(g)) == kMark; }
  int Highlighted() const {
    int found = 0;
    for (int g = 1; g <= 10; ++g)
      if (AttrsAre(11, Y(g), 60, kDialog)) found = found == 0 ? g : -1;
    return found;
  }
  void RunOpen() { EXPECT_THROW(browse::GroupManager(List()), platform::ScriptExhausted); }
  // The notice on screen while it waits for its key.
  std::string NoticeText() const { return Trimmed(16, 11, 49); }
};

TEST_F(GroupManagerTest, TenLinesWithMarkNumberCountAndName) {
  core::TheConfig().GRUPPENNAME[2] = "Familie";
  RunOpen();
  EXPECT_NE(con->RowText(7).find("[Gruppen Manager]"), std::string::npos);
  EXPECT_EQ(uint8_t(con->CharAt(9, 7)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(71, 18)), 0xBC);
  EXPECT_EQ(Trimmed(10, Y(1), 61), "   1    2 Gruppe1");
  EXPECT_EQ(Trimmed(10, Y(2), 61), "   2    1 Familie");
  EXPECT_EQ(Trimmed(10, Y(4), 61), "   4    0 Gruppe4");
  EXPECT_EQ(Trimmed(10, Y(10), 61), std::string(" ") + kMark + " 0    4 Alle Gruppen");
  for (int g = 1; g <= 9; ++g) EXPECT_FALSE(Marked(g)) << g;
  // Colours (line 1 carries the highlight, so look at line 2).
  EXPECT_EQ(con->AttrAt(13, Y(2)), kCounter);
  EXPECT_TRUE(AttrsAre(15, Y(2), 4, kLabel));
  EXPECT_EQ(con->AttrAt(20, Y(2)), kScreen);
  EXPECT_EQ(con->AttrAt(11, Y(10)), kScreen);
  EXPECT_EQ(Highlighted(), 1);
  EXPECT_EQ(con->AttrAt(10, Y(1)), kScreen);  // the bar starts at column 2
  // The address window is closed; the groups key bar is shown.
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_NE(con->RowText(24).find("1..0 Gruppe schalten"), std::string::npos);
  EXPECT_NE(con->RowText(25).find("Space gewählte Gruppe schalten"_cp), std::string::npos);
}

TEST_F(GroupManagerTest, DigitLeavesAllGroupsAndMovesTheHighlight) {
  Keys({Plain('2')});
  RunOpen();
  EXPECT_EQ(List().GroupFilter, 0x2u);
  EXPECT_TRUE(Marked(2));
  EXPECT_FALSE(Marked(10));
  EXPECT_EQ(Highlighted(), 2);
  // Line 1 was redrawn without the bar.
  EXPECT_TRUE(AttrsAre(20, Y(1), 10, kScreen));
}

TEST_F(GroupManagerTest, KeysToggleMoveAndWrap) {
  struct Case {
    const char* name;
    std::vector<testkeys::K> keys;
    uint32_t filter;
    int line;
  };
  const Case cases[] = {
      {"space on line 1", {Plain(' ')}, 0x1, 1},
      {"space twice", {Plain(' '), Plain(' ')}, kAll, 1},  // emptied: group 10 again
      {"up wraps to 10", {testkeys::kUp}, kAll, 10},
      {"down wraps to 1", {testkeys::kEnd, testkeys::kDown}, kAll, 1},
      {"end then space", {testkeys::kEnd, Plain(' ')}, kAll, 10},  // only group 10: it stays
      {"zero alone", {Plain('0')}, kAll, 10},
      {"1 3 then 0", {Plain('1'), Plain('3'), Plain('0')}, 0x5 | kAll, 10},
      {"3 twice", {Plain('3'), Plain('3')}, kAll, 3},
      {"home", {testkeys::kDown, testkeys::kDown, testkeys::kHome}, kAll, 1},
      {"down and space", {testkeys::kDown, testkeys::kDown, Plain(' ')}, 0x4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tui::CloseAllWindows();
    List().GroupFilter = kAll;
    MainScreen();
    for (testkeys::K k : c.keys) Keys({k});
    RunOpen();
    EXPECT_EQ(List().GroupFilter, c.filter);
    EXPECT_EQ(Highlighted(), c.line);
    for (int g = 1; g <= 10; ++g) EXPECT_EQ(Marked(g), (c.filter & (1u << (g - 1))) != 0) << g;
  }
}

TEST_F(GroupManagerTest, EnterTakesTheSelectionAndGoesToItsFirstAddress) {
  Keys({Plain('2'), Plain('3'), testkeys::kEnter});
  browse::GroupManager(List());
  EXPECT_EQ(List().GroupFilter, 0x6u);
  EXPECT_EQ(List().CurrentIndex, 2);
  EXPECT_EQ(ShownName(), "Berta");
  EXPECT_EQ(tui::WindowDepth(), 1);  // the address window again
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(GroupManagerTest, EnterWithTheSameSelectionKeepsTheAddress) {
  Keys({Plain('1'), Plain('1'), testkeys::kEnter});
  browse::GroupManager(List());
  EXPECT_EQ(List().GroupFilter, kAll);
  EXPECT_EQ(List().CurrentIndex, 4);
}

TEST_F(GroupManagerTest, EscRestoresTheSelectionOfEntryAfterSeveralToggles) {
  List().GroupFilter = 0x3;
  Keys({Plain('1'), Plain('5'), Plain('0'), Plain(' '), testkeys::kDown, Plain(' '), testkeys::kEsc});
  browse::GroupManager(List());
  EXPECT_EQ(List().GroupFilter, 0x3u);
  EXPECT_EQ(List().CurrentIndex, 4);
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(GroupManagerTest, EmptyGroupFallsBackToAllGroupsWithANotice) {
  Keys({Plain('5'), testkeys::kEnter});
  EXPECT_THROW(browse::GroupManager(List()), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(9).find("[DWIM-Funktion]"), std::string::npos);
  EXPECT_EQ(uint8_t(con->CharAt(15, 9)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(65, 15)), 0xBC);
  EXPECT_EQ(NoticeText().substr(NoticeText().find_first_not_of(' ')), "Gruppe ist leer. Setze 'Alle Gruppen'");
  EXPECT_EQ(con->AttrAt(30, 11), kAccent);
  EXPECT_NE(con->RowText(13).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(con->AttrAt(40, 13), kDialog);
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_EQ(List().GroupFilter, kAll);
  EXPECT_EQ(List().CurrentIndex, 1);

  // With the key for the notice the manager ends on the first address.
  tui::CloseAllWindows();
  List().CurrentIndex = 4;
  MainScreen();
  Keys({Plain('5'), testkeys::kEnter, Plain(' ')});
  browse::GroupManager(List());
  EXPECT_EQ(List().GroupFilter, kAll);
  EXPECT_EQ(List().CurrentIndex, 1);
  EXPECT_EQ(ShownName(), "Adam");
}

TEST_F(GroupManagerTest, EmptySelectionAtEntryGetsItsOwnNotice) {
  // Esc brings back the empty selection of entry; a group with members
  // that was selected at entry but is empty now is the third case.
  List().GroupFilter = 0;
  Keys({testkeys::kEsc});
  EXPECT_THROW(browse::GroupManager(List()), platform::ScriptExhausted);
  EXPECT_NE(NoticeText().find("Keine Gruppe gewählt. Setze 'Alle Gruppen'"_cp), std::string::npos);
  EXPECT_EQ(List().GroupFilter, kAll);

  tui::CloseAllWindows();
  List().GroupFilter = 0x10;  // group 5, no members
  List().CurrentIndex = 4;
  MainScreen();
  Keys({testkeys::kEnter});
  EXPECT_THROW(browse::GroupManager(List()), platform::ScriptExhausted);
  EXPECT_NE(NoticeText().find("Gruppe ist leer. Setze 'Alle Gruppen'"), std::string::npos);
  EXPECT_EQ(List().GroupFilter, kAll);
  EXPECT_EQ(List().CurrentIndex, 1);
}

TEST_F(GroupManagerTest, DwimNoticeWaitsForOneKey) {
  Keys({Plain('x'), Plain('y')});
  browse::DwimNotice("Gruppe ist leer. Setze 'Alle Gruppen'");
  EXPECT_EQ(con->PendingScript(), 3u);  // the pauses and 'y' stay for whoever reads next
  EXPECT_EQ(tui::WindowDepth(), 1);
}

}  // namespace
