// Pelkcolor on the virtual console: the table, the texts, the space toggle.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "colors/color_viewer.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "platform/virtual_console.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;

class ColorViewer : public tuitest::ScreenTest {
 protected:
  // Checks the whole colour table: each attribute 0 to 255 shows as its own number, right-aligned
  // in three cells and drawn in that attribute, 16 per column, with columns three cells apart
  // starting at column 14, row 4.
  void ExpectTable() {
    for (int a = 0; a < 256; ++a) {
      char number[4];
      std::snprintf(number, sizeof number, "%3d", a);
      // Example: a = 37 gives x = 14 + 3 * 2 = 20 and y = 4 + 37 % 16 = 9; a = 255 gives x = 59
      // and y = 19, the last column and line.
      int x = 14 + 3 * (a / 16), y = 4 + a % 16;
      ASSERT_EQ(con->Text(x, y, 3), number) << a;
      // ASSERT rather than EXPECT stops at the first wrong cell instead of flooding the log with
      // up to 768 failures.
      for (int i = 0; i < 3; ++i) ASSERT_EQ(con->AttrAt(x + i, y), a) << a;
    }
  }
};

// Strips the directory and only the last extension: "farben.v2.bin" keeps "farben.v2", the dot in
// the directory "/a.b" is ignored, a name that starts with its only dot stays whole, and an empty
// path gives an empty name.
TEST(ColorViewerName, ProgramName) {
  EXPECT_EQ(colors::ProgramName("/usr/local/bin/Pelkcolor"), "Pelkcolor");
  EXPECT_EQ(colors::ProgramName("./Pelkcolor"), "Pelkcolor");
  EXPECT_EQ(colors::ProgramName("Pelkcolor"), "Pelkcolor");
  EXPECT_EQ(colors::ProgramName("/opt/pelk/PELKCOL.EXE"), "PELKCOL");
  EXPECT_EQ(colors::ProgramName("/a.b/farben.v2.bin"), "farben.v2");
  EXPECT_EQ(colors::ProgramName("/x/.hidden"), ".hidden");
  EXPECT_EQ(colors::ProgramName(""), "");
}

TEST_F(ColorViewer, ScreenLayout) {
  // Filling every cell with 'x' in 0x4F and showing the cursor makes any cell DrawScreen leaves
  // alone, and the cursor it must hide, visible to the checks below.
  con->Clear(0x4F, 'x');
  con->SetCursorVisible(true);
  colors::DrawScreen("Pelkcolor");
  EXPECT_FALSE(con->CursorVisible());
  EXPECT_EQ(con->RowText(1), std::string(80, ' '));
  EXPECT_EQ(con->Text(1, 2, 12), "Pelkcolor - ");
  EXPECT_EQ(con->AttrAt(1, 2), 14);
  EXPECT_EQ(con->RowText(3), std::string(80, ' '));
  // The _cp literal turns » and « into single-byte code page 850 characters, so size() is the
  // number of console cells the line takes.
  std::string_view keyLine =
      "Press »space« to toggle background attribute, almost any other key to exit... "_cp;
  EXPECT_EQ(con->Text(1, 21, int(keyLine.size())), keyLine);
  EXPECT_EQ(con->AttrAt(1, 21), 0x07);
  EXPECT_EQ(con->AttrAt(int(keyLine.size()), 21), 0x07);
  ExpectTable();
  // Attribute 0: black on black, still two blanks and the digit.
  EXPECT_EQ(con->Text(14, 4, 3), "  0");
  EXPECT_EQ(con->AttrAt(14, 4), 0);
  EXPECT_EQ(con->AttrAt(16, 4), 0);
  // 255 in the last column, last line.
  EXPECT_EQ(con->Text(59, 19, 3), "255");
  EXPECT_EQ(con->AttrAt(61, 19), 255);
  // Beside the table the screen is blank in attribute 7.
  EXPECT_EQ(con->Text(1, 4, 13), std::string(13, ' '));
  EXPECT_EQ(con->Text(62, 19, 19), std::string(19, ' '));
  EXPECT_EQ(con->AttrAt(13, 10), 0x07);
  EXPECT_EQ(con->RowText(20), std::string(80, ' '));
}

// The spaces are typed with pauses between them so each arrives on its own; the final 'q' ends the
// run. Starting from a bright background, three toggles leave it off.
TEST_F(ColorViewer, SpaceTogglesAndRedrawsAnyOtherKeyEnds) {
  con->Type(" ");
  con->Pause(10);
  con->Type(" ");
  con->Pause(10);
  con->Type(" ");
  con->Pause(10);
  con->Type("q");
  EXPECT_EQ(colors::RunColorViewer("Pelkcolor"), 0);
  EXPECT_FALSE(con->BrightBackground()) << "three toggles from on";
  // Zero pending script means every typed key was read, none left over.
  EXPECT_EQ(con->PendingScript(), 0u);
  EXPECT_TRUE(con->CursorVisible());
  // The screen is not cleared at the end.
  ExpectTable();
  EXPECT_EQ(con->Text(1, 2, 9), "Pelkcolor");
}

TEST_F(ColorViewer, TypeAheadAfterSpaceIsDiscarded) {
  // When the keys are all waiting together, the first space toggles and the viewer drops the rest
  // of the waiting input, the 'x' included, so it does not end the run.
  con->Type("   x");  // all waiting at once: one toggle, the rest dropped
  con->Pause(10);
  con->Type(" ");
  con->Pause(10);
  con->Key(keys::kEsc);
  EXPECT_EQ(colors::RunColorViewer("Pelkcolor"), 0);
  // Two toggles from on bring the background back to bright.
  EXPECT_TRUE(con->BrightBackground()) << "toggled twice";
  EXPECT_EQ(con->PendingScript(), 0u);
}

TEST_F(ColorViewer, ExtendedKeyEndsAtItsFirstByte) {
  // An extended key ends the run on its first byte, and the second byte is read away too, as
  // PendingScript checks.
  con->Extended(keys::kUp);
  EXPECT_EQ(colors::RunColorViewer("Pelkcolor"), 0);
  EXPECT_TRUE(con->BrightBackground());
  EXPECT_EQ(con->PendingScript(), 0u) << "the scan code is not left behind";
  ExpectTable();
}

TEST_F(ColorViewer, RedrawRepairsTheTable) {
  // DrawTable alone must rewrite both the digits and the attributes of cells damaged after
  // DrawScreen drew them.
  colors::DrawScreen("p");
  con->WriteText(14, 4, "###", 0x4F);
  con->WriteAttrs(59, 19, 3, 0x07);
  colors::DrawTable();
  ExpectTable();
}

}  // namespace
