// F1: the key help tables of both languages and the paging by ScreenRows - 9
// lines, with Esc at any page stop closing it at once.
#include <gtest/gtest.h>

#include <memory>

#include "platform/cp850.h"
#include "screen/key_help.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"
#include "support/test_keys.h"

using namespace platform::literals;
using namespace testcolors;

namespace {

class KeyHelpTest : public screentest::ListScreenTest {
 protected:
  // The inside of the window on 25 rows: OpenCenteredWindow(50, 17) is
  // columns 15..65, rows 4..21; line text at inside column 2 (absolute 17).
  std::string Row(int r) const {
    std::string s = con->Text(17, 4 + r, 48);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  void Press(testkeys::K k) {
    testkeys::Press(*con, k);
    con->Pause(1);
  }
  const std::array<std::string, screen::kKeyHelpLines>& Lines() const { return screen::KeyHelpLines(tui::English()); }
  void ExpectPage(int first, int last) {
    for (int r = 1; r <= 16; ++r) {
      const int i = first + r - 1;
      EXPECT_EQ(Row(r), i <= last ? Lines()[size_t(i - 1)] : "") << "row " << r;
    }
  }
};

TEST_F(KeyHelpTest, TablesHoldFiftySevenLinesWithTheSeparatorsInPlace) {
  for (bool english : {false, true}) {
    const auto& lines = screen::KeyHelpLines(english);
    for (int i : {17, 26, 38, 50, 54, 56}) EXPECT_EQ(lines[size_t(i - 1)], "----------") << i;
    for (const std::string& l : lines) EXPECT_LE(l.size(), 50u) << l;
    // Line 36: the arrow bytes 0x18 and 0x19.
    EXPECT_EQ(lines[35].substr(0, 2), "\x18\x19");
  }
  const auto& de = screen::KeyHelpLines(false);
  const auto& en = screen::KeyHelpLines(true);
  EXPECT_EQ(de[0], "Alt-#: #1..7 Marker setzen, #=9 Menü"_cp);
  EXPECT_EQ(de[34], "A..Z : Schnellsuche im Feld \"Name\"");
  EXPECT_EQ(de[35], "\x18\x19   : vorige/nächste Adresse"_cp);
  EXPECT_EQ(de[56], "Weitere Infos in »docs/index.htm«"_cp);
  EXPECT_EQ(en[12], "Alt-S: Search (F7)");
  EXPECT_EQ(en[35], "\x18\x19   : last/next addresse");
  EXPECT_EQ(en[56], "See »docs/index.htm« for more information"_cp);
}

TEST_F(KeyHelpTest, PagesOfSixteenLinesOnTwentyFiveRows) {
  // A script that ends at a page stop leaves that page on screen.
  for (int stops = 0; stops <= 3; ++stops) {
    SCOPED_TRACE(stops);
    tui::CloseAllWindows();
    for (int k = 0; k < stops; ++k) Press(testkeys::Plain(' '));
    EXPECT_THROW(screen::KeyHelp(), platform::ScriptExhausted);
    EXPECT_NE(con->RowText(4).find("[Tasten-Hilfe]"), std::string::npos);
    EXPECT_EQ(uint8_t(con->CharAt(15, 4)), 0xC9);
    EXPECT_EQ(uint8_t(con->CharAt(65, 21)), 0xBC);
    ExpectPage(1 + 16 * stops, std::min(16 * (stops + 1), 57));
    EXPECT_EQ(con->AttrAt(17, 5), kHelp);
    EXPECT_NE(con->RowText(24).find("Taste weiter Esc zurück"_cp), std::string::npos);
  }
  // The fourth page (49..57) waits once more; the key after it closes.
  Press(testkeys::Plain(' '));
  Press(testkeys::kDown);  // extended keys page too
  Press(testkeys::Plain('x'));
  Press(testkeys::Plain('y'));
  tui::CloseAllWindows();
  screen::KeyHelp();
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
  EXPECT_EQ(con->PendingScript(), 1u);  // the pause after the last key
}

TEST_F(KeyHelpTest, EscAtAnyPageStopClosesAtOnce) {
  for (int stops = 0; stops <= 3; ++stops) {
    SCOPED_TRACE(stops);
    for (int k = 0; k < stops; ++k) Press(testkeys::Plain('x'));
    Press(testkeys::kEsc);
    Press(testkeys::Plain('z'));  // stays unread
    screen::KeyHelp();
    EXPECT_EQ(tui::WindowDepth(), 0);
    EXPECT_EQ(con->PendingScript(), 3u);
    EXPECT_EQ(con->ReadKey(), 'z');
  }
}

TEST_F(KeyHelpTest, EnglishTitleAndLongerPagesOnALargerScreen) {
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(screen::KeyHelp(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(4).find("[Keys-Help]"), std::string::npos);
  EXPECT_EQ(Row(1), "Alt-#: #1..7 set marker, #=9 Menu");

  // 30 rows: pages of 21 lines in a window of 22 rows.
  tui::CloseAllWindows();
  platform::SetConsole(std::make_unique<platform::VirtualConsole>(80, 30));
  con = static_cast<platform::VirtualConsole*>(&platform::TheConsole());
  tui::InitScreen();
  Press(testkeys::Plain(' '));
  EXPECT_THROW(screen::KeyHelp(), platform::ScriptExhausted);
  // OpenCenteredWindow(50, 22): rows 4..26.
  EXPECT_EQ(uint8_t(con->CharAt(15, 4)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(65, 26)), 0xBC);
  auto row = [&](int r) {
    std::string s = con->Text(17, 4 + r, 48);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(1), screen::KeyHelpLines(true)[21]);
  EXPECT_EQ(row(21), screen::KeyHelpLines(true)[41]);
}

}  // namespace
