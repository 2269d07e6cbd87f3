// Direct cell writes: window-relative positions, centring, recolouring,
// fills and read-back; the colour slots.
#include <gtest/gtest.h>

#include "support/tui_screen_fixture.h"

namespace {

// Adds nothing to ScreenTest, so each test starts from the fresh 80x25 console, where untouched
// cells carry attribute 0x07, and from the default colour slots.
class CellWrites : public tuitest::ScreenTest {};

// The window's column 1 is screen column 21, so (55, 2) lands on screen column 21 + 54 = 75 of row
// 12. The six cells 75..80 take 012345, and the last four characters are dropped rather than
// wrapped.
TEST_F(CellWrites, WriteAtIsWindowRelativeAndCutOnlyByTheScreen) {
  ASSERT_TRUE(tui::SetTextWindow(21, 11, 59, 15));
  tui::WriteAt(1, 1, "abc", 0x3F);
  EXPECT_EQ(con->Text(21, 11, 3), "abc");
  EXPECT_EQ(con->AttrAt(23, 11), 0x3F);
  // Runs past the window's right edge, cut at the screen's.
  tui::WriteAt(55, 2, "0123456789", 0x1E);
  EXPECT_EQ(con->Text(75, 12, 6), "012345");
  EXPECT_EQ(con->AttrAt(80, 12), 0x1E);
  EXPECT_EQ(con->Text(1, 13, 4), "    ") << "no wrap";
  // WriteAbs takes screen coordinates and ignores the text window that is still set at 21..59.
  tui::WriteAbs(1, 25, "z", 0x4F);
  EXPECT_EQ(con->CharAt(1, 25), 'z');
  EXPECT_EQ(con->AttrAt(1, 25), 0x4F);
  // The cursor does not move.
  EXPECT_EQ(con->CursorX(), 21);
  EXPECT_EQ(con->CursorY(), 11);
}

// The start column follows left + w/2 - len/2 with integer halves, where w is right minus left.
// "abc" gives 21 + 19 - 1 = 39, and "Hallo" on the whole screen gives 1 + 39 - 2 = 38. Text of w
// characters or more keeps only its last w - 1 and starts at left + 1.
TEST_F(CellWrites, WriteCentered) {
  struct Case {
    tui::Rect window;
    std::string text;
    int column;           // absolute column of the first character written
    std::string written;  // what is written there
  } cases[] = {
      // Inside of a window from 20 to 60: w = 38, centre column 20.
      {{21, 11, 59, 15}, "abc", 21 + 20 - 1 - 1, "abc"},
      {{21, 11, 59, 15}, "abcd", 21 + 20 - 2 - 1, "abcd"},
      {{21, 11, 59, 15}, "", 21 + 19, ""},
      // 37 characters still fit whole.
      {{21, 11, 59, 15}, std::string(36, 'x') + "E", 21 + 20 - 18 - 1, std::string(36, 'x') + "E"},
      // 38 = w: the first character goes.
      {{21, 11, 59, 15}, "S" + std::string(36, 'x') + "E", 21 + 20 - 18 - 1,
       std::string(36, 'x') + "E"},
      // Much longer: the last 37 characters remain.
      {{21, 11, 59, 15}, std::string(20, 's') + std::string(36, 'm') + "E", 21 + 1,
       std::string(36, 'm') + "E"},
      // Whole screen: w = 79.
      {{1, 1, 80, 25}, "Hallo", 40 - 2, "Hallo"},
      {{1, 1, 80, 25}, "The Number one Cause of Computer Problems is Computer Solutions",
       40 - 31, "The Number one Cause of Computer Problems is Computer Solutions"},
  };
  // Clearing to '.' first lets the cells just before and after the run show that no padding was
  // written. Window row 2 is screen row top + 1.
  for (const Case& c : cases) {
    con->Clear(0x07, '.');
    ASSERT_TRUE(tui::SetTextWindow(c.window));
    tui::WriteCentered(2, c.text, 0x3E);
    int row = c.window.top + 1;
    EXPECT_EQ(con->Text(c.column, row, int(c.written.size())), c.written) << c.text;
    EXPECT_EQ(con->CharAt(c.column - 1, row), '.') << c.text;
    EXPECT_EQ(con->CharAt(c.column + int(c.written.size()), row), '.') << c.text;
    if (!c.written.empty()) {
      EXPECT_EQ(con->AttrAt(c.column, row), 0x3E);
    }
  }
}

// Attribute 0 XORs each cell with 0x7F, so 0x1F becomes 0x60 and a second call gives 0x1F back.
// Window cell (3, 2) is screen (13, 7), and the run covers columns 13..17 only.
TEST_F(CellWrites, RecolorWithZeroInvertsAndTwiceRestores) {
  ASSERT_TRUE(tui::SetTextWindow(11, 6, 60, 20));
  tui::WriteAt(3, 2, "Meier", 0x1F);
  tui::Recolor(3, 2, 5, 0);
  for (int x = 13; x < 18; ++x) EXPECT_EQ(con->AttrAt(x, 7), 0x60) << x;
  EXPECT_EQ(con->Text(13, 7, 5), "Meier");
  tui::Recolor(3, 2, 5, 0);
  for (int x = 13; x < 18; ++x) EXPECT_EQ(con->AttrAt(x, 7), 0x1F) << x;
  EXPECT_EQ(con->AttrAt(12, 7), 0x07);
  EXPECT_EQ(con->AttrAt(18, 7), 0x07);
}

// With 0, every cell of the run gets the first cell's attribute XOR 0x7F, so cells 3 and 4, which
// held 0x21, also become 0xE1, and bit 7 of 0x9E stays set. A non-zero attribute is written as it
// is, here over columns 2 and 3.
TEST_F(CellWrites, RecolorTakesTheFirstCellsAttributeAndKeepsBit7) {
  tui::WriteAt(1, 1, "ab", 0x9E);
  tui::WriteAt(3, 1, "cd", 0x21);
  tui::Recolor(1, 1, 4, 0);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(con->AttrAt(x, 1), 0x9E ^ 0x7F) << x;
  EXPECT_EQ(con->AttrAt(1, 1) & 0x80, 0x80);
  tui::Recolor(2, 1, 2, 0x4E);
  EXPECT_EQ(con->AttrAt(1, 1), 0x9E ^ 0x7F);
  EXPECT_EQ(con->AttrAt(2, 1), 0x4E);
  EXPECT_EQ(con->AttrAt(3, 1), 0x4E);
  EXPECT_EQ(con->AttrAt(4, 1), 0x9E ^ 0x7F);
  EXPECT_EQ(con->Text(1, 1, 4), "abcd");
}

// Corners (2, 3) and (5, 6) inside the window at (6, 4) become screen columns 7..10 and rows 6..9.
// The full-screen scan proves that no other cell changed.
TEST_F(CellWrites, FillRectIsWindowRelative) {
  con->Clear(0x07, '.');
  ASSERT_TRUE(tui::SetTextWindow(6, 4, 74, 18));
  tui::FillRect(2, 3, 5, 6, 0x1F, 0xB0);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      bool inside = x >= 7 && x <= 10 && y >= 6 && y <= 9;
      ASSERT_EQ(uint8_t(con->CharAt(x, y)), inside ? 0xB0 : '.') << x << "," << y;
      ASSERT_EQ(con->AttrAt(x, y), inside ? 0x1F : 0x07) << x << "," << y;
    }
}

// ReadScreenText is window-relative like WriteAt: column 9 of the window at (7, 5) is screen
// column 15. Replicate gives an empty string for any count of zero or less.
TEST_F(CellWrites, ReadScreenTextAndReplicate) {
  ASSERT_TRUE(tui::SetTextWindow(7, 5, 73, 17));
  tui::WriteAt(9, 2, "Meier   ", 0x1F);
  EXPECT_EQ(tui::ReadScreenText(9, 2, 8), "Meier   ");
  EXPECT_EQ(tui::ReadScreenText(10, 2, 3), "eie");
  EXPECT_EQ(tui::ReadScreenText(9, 2, 0), "");
  EXPECT_EQ(tui::Replicate(4, '\xCD'), "\xCD\xCD\xCD\xCD");
  EXPECT_EQ(tui::Replicate(0, 'x'), "");
  EXPECT_EQ(tui::Replicate(-3, 'x'), "");
}

// Slots 0 and 9 lie outside the table and read as the plain 0x07.
TEST_F(CellWrites, ColorSlots) {
  EXPECT_EQ(tui::Color(tui::kScreenColor), 31);
  EXPECT_EQ(tui::Color(tui::kLabelColor), 30);
  EXPECT_EQ(tui::Color(tui::kEditColor), 15);
  EXPECT_EQ(tui::Color(tui::kDialogColor), 63);
  EXPECT_EQ(tui::Color(tui::kCalendarColor), 28);
  EXPECT_EQ(tui::Color(tui::kDialogAccentColor), 62);
  EXPECT_EQ(tui::Color(tui::kCounterColor), 26);
  EXPECT_EQ(tui::Color(tui::kHelpColor), 95);
  EXPECT_EQ(tui::Color(0), 0x07);
  EXPECT_EQ(tui::Color(9), 0x07);

  // A set without a 0 in seventh place is taken whole, so the help slot, the eighth, now reads 8.
  const std::array<uint8_t, 8> own = {1, 2, 3, 4, 5, 6, 7, 8};
  tui::ApplyColors(own);
  EXPECT_EQ(tui::ColorSlots(), own);
  EXPECT_EQ(tui::Color(tui::kHelpColor), 8);
  // A 0 in seventh place brings back every default, whatever the others say.
  tui::ApplyColors({112, 113, 114, 115, 116, 117, 0, 119});
  EXPECT_EQ(tui::ColorSlots(), tui::kDefaultColors);
  // Zeros elsewhere are taken as they are.
  tui::ApplyColors({0, 0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(tui::Color(tui::kScreenColor), 0);
  EXPECT_EQ(tui::Color(tui::kCounterColor), 1);
}

// Numbers below 10 get a leading zero. Larger ones keep only their first two digits, so 123 gives
// "12" and 2001 gives "20".
TEST(TextHelpers, Pad2) {
  struct Case {
    long long n;
    const char* text;
  } cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {12, "12"},
               {99, "99"}, {123, "12"}, {2001, "20"}, {65535, "65"}};
  for (const Case& c : cases) EXPECT_EQ(tui::Pad2(c.n), c.text) << c.n;
}

// This test has no fixture, so it installs its own FakeClock and removes it at the end. Advancing
// 2000 ms from two seconds before midnight on a month's last day rolls the seconds, the day and
// the month over together.
TEST(TextHelpers, NowTextUsesThePlatformClock) {
  platform::LocalTime t;
  t.year = 2001, t.month = 12, t.day = 6, t.hour = 9, t.minute = 5, t.second = 7;
  platform::SetClock(std::make_unique<platform::FakeClock>(t));
  EXPECT_EQ(tui::NowText(), "06.12.2001 09:05:07");
  t = {2026, 1, 31, 23, 59, 58, 0, 6};
  platform::TheFakeClock()->SetLocal(t);
  EXPECT_EQ(tui::NowText(), "31.01.2026 23:59:58");
  platform::TheFakeClock()->Advance(2000);
  EXPECT_EQ(tui::NowText(), "01.02.2026 00:00:00");
  platform::SetClock(nullptr);
}

// The quotient is kept to its low 16 bits: 0xFFFFFFFF / 65535 is 65537 = 0x10001, which reads back
// as 1. A zero divisor gives quotient and remainder 0.
TEST(TextHelpers, DivMod) {
  EXPECT_EQ(tui::DivMod(100, 7).quotient, 14);
  EXPECT_EQ(tui::DivMod(100, 7).remainder, 2);
  EXPECT_EQ(tui::DivMod(65378, 7).quotient, 9339);
  EXPECT_EQ(tui::DivMod(65378, 7).remainder, 5);
  EXPECT_EQ(tui::DivMod(6, 65535).quotient, 0);
  EXPECT_EQ(tui::DivMod(6, 65535).remainder, 6);
  EXPECT_EQ(tui::DivMod(0xFFFFFFFFu, 65535).quotient, 0x0001);  // 65537: low 16 bits
  EXPECT_EQ(tui::DivMod(0xFFFFFFFFu, 65535).remainder, 0);
  EXPECT_EQ(tui::DivMod(5, 0).quotient, 0);
  EXPECT_EQ(tui::DivMod(5, 0).remainder, 0);
}

}  // namespace
