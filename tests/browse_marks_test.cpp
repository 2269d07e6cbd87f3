// The jump-mark window (Alt-9): the list of the seven marks in both
// languages, jumping by digit, clearing by Alt-digit and Alt-8, the beep of
// a free mark and Esc.
#include <gtest/gtest.h>

#include "browse/jump_mark_window.h"
#include "browse_fixture.h"

using namespace platform::literals;

namespace {

using namespace browsetest;
using testkeys::Ext;
using testkeys::Plain;

// Window: columns 11..70, rows 3..13; inside from column 12, row 4. Mark n on
// inside row n + 1 (absolute 4 + n): its number at absolute column 13, the
// name at 17.
class JumpMarkWindowTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    SetList({{"Adam", "Anna"}, {"Berta"}, {"Cesar", "Carl"}, {"Dora"}});
    SetMark(3, 1);
    SetMark(5, 3);
    List().CurrentIndex = 4;
    MainScreen();
  }
  void SetMark(int n, int index) {
    store::SetJumpMark(Rec(index), n);
    List().JumpMarks[size_t(n)] = index;
  }
  std::string MarkLine(int n) const { return Trimmed(13, 4 + n, 57); }
  void RunOpen() { EXPECT_THROW(browse::JumpMarkWindow(List()), platform::ScriptExhausted); }
};

TEST_F(JumpMarkWindowTest, ListsTheSevenMarksInBothLanguages) {
  RunOpen();
  EXPECT_NE(con->RowText(3).find("[Marker]"), std::string::npos);
  EXPECT_EQ(uint8_t(con->CharAt(11, 3)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(70, 13)), 0xBC);
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(con->Text(13, 4 + n, 3), "  " + std::to_string(n));
    EXPECT_TRUE(AttrsAre(13, 4 + n, 3, kAccent));
    EXPECT_EQ(con->AttrAt(17, 4 + n), kDialog);
  }
  EXPECT_EQ(MarkLine(3), "  3 Adam Anna");
  EXPECT_EQ(MarkLine(5), "  5 Cesar Carl");
  EXPECT_EQ(MarkLine(1), "  1 -> kein Eintrag <-");
  EXPECT_EQ(MarkLine(7), "  7 -> kein Eintrag <-");
  EXPECT_EQ(Trimmed(12, 4, 58), "");  // row 1 of the window stays empty
  // The marks key bar.
  EXPECT_NE(con->RowText(24).find("1..7 zur markierten Adresse"), std::string::npos);
  EXPECT_NE(con->RowText(25).find("Alt-8 Alle Markierungen löschen"_cp), std::string::npos);

  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  MainScreen();
  RunOpen();
  EXPECT_EQ(MarkLine(2), "  2 -> no entry <-");
  EXPECT_EQ(MarkLine(3), "  3 Adam Anna");
  EXPECT_NE(con->RowText(24).find("1..7 Goto marked address"), std::string::npos);
}

TEST_F(JumpMarkWindowTest, DigitOfASetMarkJumpsThere) {
  Keys({Plain('5')});
  browse::JumpMarkWindow(List());
  EXPECT_EQ(List().CurrentIndex, 3);
  EXPECT_EQ(ShownName(), "Cesar");
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
  EXPECT_EQ(con->beeps(), 0);
  EXPECT_FALSE(List().DataModified);
}

TEST_F(JumpMarkWindowTest, FreeMarkBeepsAndKeepsTheWindowEscLeaves) {
  Keys({Plain('2'), Plain('9')});
  RunOpen();
  EXPECT_EQ(con->beeps(), 1);  // '9' is no mark key: ignored without a beep
  EXPECT_EQ(MarkLine(2), "  2 -> kein Eintrag <-");
  tui::CloseAllWindows();
  MainScreen();
  Keys({testkeys::kEsc});
  browse::JumpMarkWindow(List());
  EXPECT_EQ(List().CurrentIndex, 4);
  EXPECT_EQ(ShownName(), "Dora");
  EXPECT_EQ(tui::WindowDepth(), 1);
}

TEST_F(JumpMarkWindowTest, AltDigitClearsOneMarkAltEightAll) {
  Keys({Ext(keys::AltDigit(3)), Ext(keys::AltDigit(4))});
  RunOpen();
  EXPECT_EQ(MarkLine(3), "  3 -> kein Eintrag <-");
  EXPECT_EQ(MarkLine(5), "  5 Cesar Carl");
  EXPECT_EQ(List().JumpMarks[3], 0);
  EXPECT_EQ(store::JumpMarkOf(Rec(1)), 0);
  EXPECT_EQ(store::JumpMarkOf(Rec(3)), 5);
  EXPECT_TRUE(List().DataModified);

  tui::CloseAllWindows();
  List().DataModified = false;
  MainScreen();
  Keys({Ext(keys::AltDigit(8)), Plain('5')});
  RunOpen();
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(MarkLine(n), "  " + std::to_string(n) + " -> kein Eintrag <-");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Rec(i).Kennung & 0x0E, 0) << i;
  EXPECT_TRUE(List().DataModified);
  EXPECT_EQ(con->beeps(), 1);  // mark 5 is free now
}

TEST_F(JumpMarkWindowTest, ClearingKeepsTheOwnAddressBit) {
  store::SetOwnAddress(Rec(1), true);
  Keys({Ext(keys::AltDigit(3)), testkeys::kEsc});
  browse::JumpMarkWindow(List());
  EXPECT_TRUE(store::IsOwnAddress(Rec(1)));
  EXPECT_EQ(store::JumpMarkOf(Rec(1)), 0);
}

}  // namespace
