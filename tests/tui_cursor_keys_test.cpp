// Cursor output inside the text window, the cursor shape, and the key helpers.
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "support/tui_screen_fixture.h"

namespace {

class CursorOutput : public tuitest::ScreenTest {};

// The window 21..59 by 11..15 is 39 columns by 5 rows, so (15, 4) is screen (35, 14). Any place
// with a 0, or beyond 39 or 5, leaves the cursor where it was. (39, 5) is the window's last cell,
// screen (59, 15).
TEST_F(CursorOutput, GotoXYIsWindowRelativeAndIgnoresPlacesOutside) {
  ASSERT_TRUE(tui::SetTextWindow(21, 11, 59, 15));
  tui::GotoXY(15, 4);
  EXPECT_EQ(con->CursorX(), 35);
  EXPECT_EQ(con->CursorY(), 14);
  EXPECT_EQ(tui::WhereX(), 15);
  EXPECT_EQ(tui::WhereY(), 4);
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {40, 1}, {1, 6}}) {
    tui::GotoXY(x, y);
    EXPECT_EQ(tui::WhereX(), 15);
    EXPECT_EQ(tui::WhereY(), 4);
  }
  tui::GotoXY(39, 5);
  EXPECT_EQ(con->CursorX(), 59);
  EXPECT_EQ(con->CursorY(), 15);
}

// In the 5 x 3 window the sixth character wraps to row 2, and WhereX reports the next free column,
// 3.
TEST_F(CursorOutput, WriteUsesTextAttrWrapsAndScrollsInsideTheWindow) {
  con->Clear(0x07, '.');
  ASSERT_TRUE(tui::SetTextWindow(11, 6, 15, 8));  // 5 x 3
  tui::SetTextAttr(0x3F);
  tui::ClrScr();
  tui::Write("abcdefg");
  EXPECT_EQ(con->Text(11, 6, 5), "abcde");
  EXPECT_EQ(con->Text(11, 7, 5), "fg   ");
  EXPECT_EQ(con->AttrAt(12, 7), 0x3F);
  EXPECT_EQ(tui::WhereX(), 3);
  EXPECT_EQ(tui::WhereY(), 2);
  // WriteLn moves to column 1 of the next row. On the last row the following wrap scrolls the
  // window's contents up one row, so abcde drops out.
  tui::WriteLn("h");
  EXPECT_EQ(tui::WhereX(), 1);
  EXPECT_EQ(tui::WhereY(), 3);
  tui::Write("12345");  // fills the last row and wraps: the window scrolls
  EXPECT_EQ(con->Text(11, 6, 5), "fgh  ");
  EXPECT_EQ(con->Text(11, 7, 5), "12345");
  EXPECT_EQ(con->Text(11, 8, 5), "     ");
  EXPECT_EQ(tui::WhereX(), 1);
  EXPECT_EQ(tui::WhereY(), 3);
  // Nothing outside the window was touched.
  EXPECT_EQ(con->Text(10, 6, 1), ".");
  EXPECT_EQ(con->Text(16, 7, 1), ".");
  EXPECT_EQ(con->RowText(5), std::string(80, '.'));
  EXPECT_EQ(con->RowText(9), std::string(80, '.'));
}

// ClrScr blanks only the window's 10 x 4 cells in the current TextAttr and homes the cursor to (1,
// 1).
TEST_F(CursorOutput, ClrScrAndClrEolStayInTheWindow) {
  con->Clear(0x07, '.');
  ASSERT_TRUE(tui::SetTextWindow(11, 6, 20, 9));
  tui::SetTextAttr(0x1F);
  tui::ClrScr();
  EXPECT_EQ(con->Text(10, 6, 12), "." + std::string(10, ' ') + ".");
  EXPECT_EQ(con->RowText(10), std::string(80, '.'));
  EXPECT_EQ(tui::WhereX(), 1);
  EXPECT_EQ(tui::WhereY(), 1);
  tui::Write("abcdefghij");  // wraps onto row 2
  tui::GotoXY(4, 1);
  tui::SetTextAttr(0x4E);
  // ClrEol blanks from the cursor to the window's right edge, screen columns 14..20, in the new
  // attribute 0x4E. Cells 11..13 keep 0x1F, and the cursor stays at column 4.
  tui::ClrEol();
  EXPECT_EQ(con->Text(11, 6, 11), "abc       .");
  EXPECT_EQ(con->AttrAt(14, 6), 0x4E);
  EXPECT_EQ(con->AttrAt(13, 6), 0x1F);
  EXPECT_EQ(tui::WhereX(), 4);
}

// RestoreCursor shows the cursor and sets the block shape, even when the shape was changed
// directly on the console.
TEST_F(CursorOutput, CursorShapes) {
  tui::SetEditCursor(true);
  EXPECT_TRUE(con->CursorVisible());
  EXPECT_EQ(con->GetCursorShape(), platform::CursorShape::Underline);
  tui::SetEditCursor(false);
  EXPECT_EQ(con->GetCursorShape(), platform::CursorShape::Block);
  tui::HideCursor();
  EXPECT_FALSE(con->CursorVisible());
  con->SetCursorShape(platform::CursorShape::Underline);
  tui::RestoreCursor();
  EXPECT_TRUE(con->CursorVisible());
  EXPECT_EQ(con->GetCursorShape(), platform::CursorShape::Block);
}

class Keys : public tuitest::ScreenTest {};

// Up is read as kExtended and its scan code is thrown away; abc, typed at the same moment, is
// dropped too. A key that arrives after a pause, like y, stays for the next read.
TEST_F(Keys, WaitKeyDropsTypeAheadAndTheScanCode) {
  con->Extended(keys::kUp);
  con->Type("abc");
  EXPECT_EQ(tui::WaitKey(), keys::kExtended);
  EXPECT_EQ(con->PendingScript(), 0u);

  con->Type("x");
  con->Pause(100);
  con->Type("y");
  EXPECT_EQ(tui::WaitKey(), 'x');
  EXPECT_EQ(tui::ReadKey(), 'y') << "a key typed after the wait stays";
}

// FlushKeys drops only the keys already there and does not advance the fake clock, so NowMs is
// still 0 and c, queued behind the 50 ms pause, remains.
TEST_F(Keys, FlushKeysDoesNotWait) {
  tui::FlushKeys();  // nothing there: returns at once
  con->Type("ab");
  con->Pause(50);
  con->Type("c");
  tui::FlushKeys();
  EXPECT_EQ(platform::NowMs(), 0);
  EXPECT_EQ(tui::ReadKey(), 'c');
}

// The modifier queries describe the key last read, not the pending one. An extended key is read in
// two calls: kExtended, then its scan code.
TEST_F(Keys, ModifiersOfTheLastKey) {
  con->Key('a', true, false, false);
  con->Extended(keys::kF1, false, true, true);
  EXPECT_TRUE(tui::KeyPressed());
  EXPECT_EQ(tui::ReadKey(), 'a');
  EXPECT_TRUE(tui::ShiftHeld());
  EXPECT_FALSE(tui::CtrlHeld());
  EXPECT_EQ(tui::ReadKey(), keys::kExtended);
  EXPECT_EQ(tui::ReadKey(), keys::kF1);
  EXPECT_FALSE(tui::ShiftHeld());
  EXPECT_TRUE(tui::CtrlHeld());
  EXPECT_TRUE(tui::AltHeld());
}

}  // namespace
