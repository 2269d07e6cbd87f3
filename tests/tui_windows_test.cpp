// Frames and the stack of pop-up windows: what they draw, what they save and
// that closing brings back every cell.
#include <gtest/gtest.h>

#include "support/tui_screen_fixture.h"

namespace {

using tui::Rect;

// Uses the shared screen fixture's console, pattern fill and whole-screen snapshots.
class Windows : public tuitest::ScreenTest {};

// Opening draws the frame and title in the window colour, clears the inside and greys a one-cell
// shadow right of and below the frame; closing must bring the snapshot back unchanged.
TEST_F(Windows, OpenDrawsFrameTitleShadowAndClearedInside) {
  FillPattern();
  auto before = Snapshot();
  tui::OpenWindow(20, 10, 60, 16, 0x3F, "[Fehler]");

  // Frame of style 3 in the window colour.
  EXPECT_EQ(uint8_t(con->CharAt(20, 10)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(60, 10)), 0xBB);
  EXPECT_EQ(uint8_t(con->CharAt(20, 16)), 0xC8);
  EXPECT_EQ(uint8_t(con->CharAt(60, 16)), 0xBC);
  EXPECT_EQ(uint8_t(con->CharAt(21, 16)), 0xCD);
  EXPECT_EQ(uint8_t(con->CharAt(20, 13)), 0xBA);
  EXPECT_EQ(uint8_t(con->CharAt(60, 11)), 0xBA);
  for (int x = 20; x <= 60; ++x) EXPECT_EQ(con->AttrAt(x, 16), 0x3F) << x;
  // Title from column 20 + 40/2 - 8/2 = 36, in the window colour.
  EXPECT_EQ(con->Text(35, 10, 10), "\xCD[Fehler]\xCD");
  EXPECT_EQ(con->AttrAt(36, 10), 0x3F);
  // Inside cleared.
  for (int y = 11; y <= 15; ++y) EXPECT_EQ(con->Text(21, y, 39), std::string(39, ' ')) << y;
  EXPECT_EQ(con->AttrAt(21, 11), 0x3F);
  EXPECT_EQ(con->AttrAt(59, 15), 0x3F);

  // Shadow: column 61 rows 11..17 and row 17 columns 21..61 greyed, characters kept.
  auto cellBefore = [&](int x, int y) { return before[size_t(y - 1) * 80 + (x - 1)]; };
  for (int y = 11; y <= 17; ++y) {
    // The shadow changes only the attribute; the character beneath is kept.
    EXPECT_EQ(con->AttrAt(61, y), 0x07) << y;
    EXPECT_EQ(uint8_t(con->CharAt(61, y)), cellBefore(61, y).ch) << y;
  }
  for (int x = 21; x <= 61; ++x) {
    EXPECT_EQ(con->AttrAt(x, 17), 0x07) << x;
    EXPECT_EQ(uint8_t(con->CharAt(x, 17)), cellBefore(x, 17).ch) << x;
  }
  // Corners outside the shadow stay as they were.
  EXPECT_EQ(con->GetCell(61, 10), cellBefore(61, 10));
  EXPECT_EQ(con->GetCell(20, 17), cellBefore(20, 17));
  EXPECT_EQ(con->GetCell(62, 12), cellBefore(62, 12));

  // The text window becomes the inside of the frame, with the window colour and the cursor at its
  // top-left cell.
  EXPECT_EQ(tui::TextWindow(), (Rect{21, 11, 59, 15}));
  EXPECT_EQ(tui::TextAttr(), 0x3F);
  EXPECT_EQ(con->CursorX(), 21);
  EXPECT_EQ(con->CursorY(), 11);
  EXPECT_EQ(tui::WindowDepth(), 1);

  tui::CloseWindow();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tui::WindowDepth(), 0);
  // Closing restores the text window that was active before opening, here the whole screen.
  EXPECT_EQ(tui::TextWindow(), (Rect{1, 1, 80, 25}));
}

// With no title the top border between the corners is one unbroken run of the horizontal byte.
TEST_F(Windows, EmptyTitleLeavesBorderWhole) {
  tui::OpenWindow(10, 5, 30, 8, 0x1F);
  EXPECT_EQ(con->Text(11, 5, 19), std::string(19, '\xCD'));
}

// Each window saves the text window active before it, so closing returns to the enclosing one, and
// later writes are placed relative to it.
TEST_F(Windows, NestedWindowsRestoreTextWindowsAndCells) {
  FillPattern();
  auto before = Snapshot();
  ASSERT_TRUE(tui::SetTextWindow(5, 3, 70, 22));
  tui::OpenWindow(10, 5, 50, 15, 0x1F, "[A]");
  // The window below the whole stack, reported unchanged however deep the stack grows.
  EXPECT_EQ(tui::OuterWindow(), (Rect{5, 3, 70, 22}));
  auto withOuter = Snapshot();
  tui::OpenWindow(30, 10, 70, 20, 0x3F, "[B]");
  EXPECT_EQ(tui::WindowDepth(), 2);
  EXPECT_EQ(tui::TextWindow(), (Rect{31, 11, 69, 19}));
  // The outer window of the stack is still the one before the first window.
  EXPECT_EQ(tui::OuterWindow(), (Rect{5, 3, 70, 22}));

  tui::CloseWindow();
  EXPECT_EQ(Snapshot(), withOuter);
  EXPECT_EQ(tui::TextWindow(), (Rect{11, 6, 49, 14}));
  tui::WriteAt(1, 1, "x", 0x1F);
  EXPECT_EQ(con->CharAt(11, 6), 'x');

  tui::CloseWindow();
  EXPECT_EQ(tui::TextWindow(), (Rect{5, 3, 70, 22}));
  EXPECT_EQ(Snapshot(), before);
  tui::WriteAt(1, 1, "y", 0x07);
  EXPECT_EQ(con->CharAt(5, 3), 'y');
}

// With an empty stack closing changes neither cells nor text window nor attribute.
TEST_F(Windows, CloseWithNoWindowChangesNothing) {
  FillPattern();
  ASSERT_TRUE(tui::SetTextWindow(3, 4, 40, 20));
  tui::SetTextAttr(0x4E);
  auto before = Snapshot();
  tui::CloseWindow();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tui::TextWindow(), (Rect{3, 4, 40, 20}));
  EXPECT_EQ(tui::TextAttr(), 0x4E);
  EXPECT_EQ(tui::WindowDepth(), 0);
}

// Closing all restores the screen as before the first window, but the text window becomes the
// whole screen, not the one set before opening.
TEST_F(Windows, CloseAllRestoresEverythingAndSelectsWholeScreen) {
  FillPattern();
  auto before = Snapshot();
  ASSERT_TRUE(tui::SetTextWindow(7, 7, 20, 20));
  tui::OpenWindow(6, 4, 74, 18, 0x1F);
  tui::OpenWindow(20, 10, 60, 16, 0x3F, "[x]");
  tui::OpenWindow(1, 1, 79, 24, 0x5F, "[Hilfe]");
  tui::CloseAllWindows();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(tui::TextWindow(), (Rect{1, 1, 80, 25}));
}

// Touching column 80 and row 25, the shadow would fall off the screen; the restore is still exact.
TEST_F(Windows, WindowAtTheScreenEdgeLosesItsShadowButRestores) {
  FillPattern();
  auto before = Snapshot();
  tui::OpenWindow(40, 15, 80, 25, 0x3F, "[Rand]");
  EXPECT_EQ(tui::TextWindow(), (Rect{41, 16, 79, 24}));
  tui::CloseWindow();
  EXPECT_EQ(Snapshot(), before);
}

// A frame with no inside must not clear anything; a cell far from the frame shows it.
TEST_F(Windows, WindowWithoutInsideDoesNotClearTheScreen) {
  FillPattern();
  auto before = Snapshot();
  tui::OpenWindow(10, 10, 11, 11, 0x3F);
  // Only the frame and the shadow changed; the rest of the screen is intact.
  EXPECT_EQ(con->GetCell(40, 2), before[size_t(1) * 80 + 39]);
  tui::CloseWindow();
  EXPECT_EQ(Snapshot(), before);
}

// With top 0 the window is centred as 40 - width/2 and 12 - height/2, the far corner adding the
// width and height: 62 by 11 gives 9,7 to 71,18. A nonzero top is used as given.
TEST_F(Windows, CenteredWindowCorners) {
  struct Case {
    int width, height, top;
    Rect outer;
  } cases[] = {
      {62, 11, 0, {9, 7, 71, 18}},    // 40 - 31, 12 - 5
      {75, 14, 0, {3, 5, 78, 19}},    // 40 - 37, 12 - 7
      {64, 10, 3, {8, 3, 72, 13}},
      {27, 4, 0, {27, 10, 54, 14}},   // 40 - 13, 12 - 2
      {50, 17, 0, {15, 4, 65, 21}},   // 40 - 25, 12 - 8
  };
  for (const Case& c : cases) {
    tui::OpenCenteredWindow(c.width, c.height, c.top, 0x3F, "");
    EXPECT_EQ(tui::TextWindow(),
              (Rect{c.outer.left + 1, c.outer.top + 1, c.outer.right - 1, c.outer.bottom - 1}))
        << c.width << "x" << c.height;
    EXPECT_EQ(uint8_t(con->CharAt(c.outer.left, c.outer.top)), 0xC9);
    EXPECT_EQ(uint8_t(con->CharAt(c.outer.right, c.outer.bottom)), 0xBC);
    tui::CloseWindow();
  }
}

// Each row holds, for one style, the four corners from top-left to bottom-right, then the
// horizontal and the vertical byte.
TEST_F(Windows, FrameStyles) {
  const uint8_t expected[4][6] = {
      {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
      {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
      {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
      {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
  };
  // Only the border is drawn, in the current text attribute; the inside and the cells around keep
  // their dots.
  for (int style = 1; style <= 4; ++style) {
    con->Clear(0x07, '.');
    tui::SetTextAttr(uint8_t(0x10 + style));
    tui::DrawFrame(style, 5, 3, 12, 7);
    const uint8_t* e = expected[style - 1];
    EXPECT_EQ(uint8_t(con->CharAt(5, 3)), e[0]) << style;
    EXPECT_EQ(uint8_t(con->CharAt(12, 3)), e[1]) << style;
    EXPECT_EQ(uint8_t(con->CharAt(5, 7)), e[2]) << style;
    EXPECT_EQ(uint8_t(con->CharAt(12, 7)), e[3]) << style;
    EXPECT_EQ(con->Text(6, 3, 6), std::string(6, char(e[4]))) << style;
    EXPECT_EQ(con->Text(6, 7, 6), std::string(6, char(e[4]))) << style;
    for (int y = 4; y <= 6; ++y) {
      EXPECT_EQ(uint8_t(con->CharAt(5, y)), e[5]);
      EXPECT_EQ(uint8_t(con->CharAt(12, y)), e[5]);
      EXPECT_EQ(con->Text(6, y, 6), "......") << "inside untouched";
    }
    EXPECT_EQ(con->AttrAt(12, 7), 0x10 + style);
    EXPECT_EQ(con->Text(4, 3, 1), ".");
    EXPECT_EQ(con->Text(13, 7, 1), ".");
  }
  con->Clear(0x07, '.');
  // Style 5 draws nothing.
  tui::DrawFrame(5, 5, 3, 12, 7);
  EXPECT_EQ(con->RowText(3), std::string(80, '.'));
}

// Corners off the 80 by 25 screen or in reverse order are refused and the old text window stays; a
// valid one puts the cursor at its top-left, and a single cell is valid.
TEST_F(Windows, BadTextWindowsAreRefused) {
  ASSERT_TRUE(tui::SetTextWindow(10, 5, 30, 9));
  EXPECT_EQ(con->CursorX(), 10);
  EXPECT_EQ(con->CursorY(), 5);
  const Rect bad[] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26},
                      {20, 5, 19, 9}, {10, 9, 30, 8}};
  for (const Rect& r : bad) {
    EXPECT_FALSE(tui::SetTextWindow(r));
    EXPECT_EQ(tui::TextWindow(), (Rect{10, 5, 30, 9}));
  }
  EXPECT_TRUE(tui::SetTextWindow(80, 25, 80, 25));
}

// InitScreen empties the stack and selects the whole 80 by 25 screen.
TEST_F(Windows, InitScreenEmptiesTheStack) {
  tui::OpenWindow(20, 10, 60, 16, 0x3F);
  tui::InitScreen();
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(tui::ScreenCols(), 80);
  EXPECT_EQ(tui::ScreenRows(), 25);
  EXPECT_EQ(tui::TextWindow(), (Rect{1, 1, 80, 25}));
}

}  // namespace
