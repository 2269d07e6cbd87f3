// The main background, the title and every key bar mode: exact cells and
// attributes on the virtual console.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp850.h"
#include "screen/background.h"
#include "screen/key_bar.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;
using namespace screen;

// The fixture supplies the virtual console `con` and sets up the screen state each test starts
// from.
class Background : public tuitest::ScreenTest {};

// Draws the full 80x25 background over a pattern and checks every cell. Outside the title and quip
// runs, rows 2 to 23 must hold the shade byte 0xB0, and rows 1, 24 and 25 must be blank. All of
// those cells use attribute 0x1F.
TEST_F(Background, ShadeTitleAndQuipInBothLanguages) {
  FillPattern();
  DrawMainBackground();
  // Drawing leaves the current text attribute at the screen colour. Later writes therefore do not
  // inherit the highlight.
  EXPECT_EQ(tui::TextAttr(), 0x1F);
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 80; ++x) {
      uint8_t ch = uint8_t(con->CharAt(x, y));
      uint8_t attr = con->AttrAt(x, y);
      // The title covers columns 25 to 69, which is 45 cells and the width read at the German
      // title check. The quip covers columns 9 to 71, which is 63 cells and exactly the quip's
      // length.
      bool title = y == 1 && x >= 25 && x < 70;
      bool quip = y == 24 && x >= 9 && x < 72;
      if (title || quip) {
        EXPECT_EQ(attr, 0x1E) << x << "," << y;
      } else {
        // Every cell of these rows is checked, so a stale pattern cell anywhere outside the two
        // runs fails here.
        EXPECT_EQ(ch, (y >= 2 && y <= 23) ? 0xB0 : ' ') << x << "," << y;
        EXPECT_EQ(attr, 0x1F) << x << "," << y;
      }
    }
  }
  // German is the language here. The title text includes its padding, so the run is drawn at a
  // fixed width rather than at the text's length.
  EXPECT_EQ(con->Text(25, 1, 45), "  Pelk 1.80 - Adressen Verwaltung            ");
  EXPECT_EQ(con->Text(9, 24, 63), "The Number one Cause of Computer Problems is Computer Solutions");

  // Redraws only the title in English. The text check starts one column early at 24 to show that
  // the cell before the run is still blank.
  tui::SetLanguage(tui::Language::English);
  DrawTitle();
  EXPECT_EQ(con->Text(24, 1, 47), "   Pelk 1.80 - Address Manager                 ");
  // Columns 69 and 70 pin the right edge of the highlighted run. The English title therefore keeps
  // the same 25..69 span as the German one.
  EXPECT_EQ(con->AttrAt(69, 1), 0x1E);
  EXPECT_EQ(con->AttrAt(70, 1), 0x1F);
}

// Only the first two colours are checked. The first becomes the shade and bottom-row attribute,
// and the second becomes the title and quip attribute in place of 0x1F and 0x1E.
TEST_F(Background, ConfiguredColoursAreUsed) {
  tui::ApplyColors({0x70, 0x74, 15, 63, 28, 62, 26, 95});
  DrawMainBackground();
  EXPECT_EQ(con->AttrAt(1, 2), 0x70);
  EXPECT_EQ(con->AttrAt(25, 1), 0x74);
  EXPECT_EQ(con->AttrAt(9, 24), 0x74);
  EXPECT_EQ(con->AttrAt(1, 25), 0x70);
}

// On a 50-row console the layout follows the row count. The shade fills rows 2 to 48, and the quip
// and key bar move to rows 49 and 50.
TEST_F(Background, FiftyRowConsole) {
  platform::SetConsole(std::make_unique<platform::VirtualConsole>(80, 50));
  auto* tall = static_cast<platform::VirtualConsole*>(&platform::TheConsole());
  // The screen is initialised again after the console is replaced, before anything is drawn on it.
  tui::InitScreen();
  DrawMainBackground();
  EXPECT_EQ(uint8_t(tall->CharAt(1, 2)), 0xB0);
  EXPECT_EQ(uint8_t(tall->CharAt(80, 48)), 0xB0);
  // Eight blanks and then 'T' show that the quip still starts at column 9 on the second-to-last
  // row.
  EXPECT_EQ(tall->Text(1, 49, 9), std::string(8, ' ') + "T");
  EXPECT_EQ(tall->RowText(50), std::string(80, ' '));
  // The key bar replaces the quip on row 49, but it must leave the shade on row 48 intact.
  DrawKeyBar(KeyBarMain);
  EXPECT_EQ(tall->Text(1, 49, 8), " 1Hilfe ");
  EXPECT_EQ(tall->AttrAt(2, 49), 0x1E);
  EXPECT_EQ(uint8_t(tall->CharAt(1, 48)), 0xB0);
}

// One expected key bar drawing. Each string has exactly 80 characters, one per column, and the
// masks are indexed by column minus one.
struct Bar {
  KeyBarMode mode;
  bool english;
  const char* row24;  // visible text, UTF-8
  const char* mask24; // H: highlighted (label colour), '.': screen colour
  const char* row25;
  const char* mask25;
};

// Holds one entry per mode and language. Each entry records the text exactly as drawn, so several
// modes show the same German text under the English setting.
const Bar kBars[] = {
    {KeyBarMain, false,
     " 1Hilfe  2Browse 3Export 4Memo   5Kalend 6GNotiz 7Suchen 8Lösche 9Info   10Ende ",
     ".H.......H.......H.......H.......H.......H.......H.......H.......H.......HH.....",
     "                                                                                ",
     "................................................................................"},
    {KeyBarMain, true,
     " 1Help   2Browse 3Export 4Memo   5Calend 6Remark 7Search 8Delete 9Info   10Quit ",
     ".H.......H.......H.......H.......H.......H.......H.......H.......H.......HH.....",
     "                                                                                ",
     "................................................................................"},
    {KeyBarContinue, false,
     " Taste weiter                                                                   ",
     ".HHHHH..........................................................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarContinue, true,
     " Space continue                                                                 ",
     ".HHHHH..........................................................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarEditForm, false,
     " F1 Hilfe                                                                       ",
     ".HH.............................................................................",
     " Alt-S Zurück und sichern Esc Zurück OHNE sichern                               ",
     ".HHHHH....................HHH..................................................."},
    {KeyBarEditForm, true,
     " F1 Help                                                                        ",
     ".HH.............................................................................",
     " Alt-S Save and exit Esc Exit - don't save                                      ",
     ".HHHHH...............HHH........................................................"},
    {KeyBarMarks, false,
     " 1..7 zur markierten Adresse  Alt-1..7 Markierung löschen                       ",
     ".HHHH.........................HHHHHHHH..........................................",
     " Alt-8 Alle Markierungen löschen                                       Esc Ende ",
     ".HHHHH.................................................................HHH......"},
    {KeyBarMarks, true,
     " 1..7 Goto marked address  Alt-1..7 Delete mark                                 ",
     ".HHHH......................HHHHHHHH.............................................",
     " Alt-8 Delete all marks                                                Esc Exit ",
     ".HHHHH.................................................................HHH......"},
    {KeyBarCalendar, false,
     " Pfeil links/rechts voriger/nächster Monat  Pfeil ab/auf voriges/nächstes Jahr  ",
     ".HHHHH.HHHHH.HHHHHH.........................HHHHH.HH.HHH........................",
     " Space Heute F Feiertage F1..F12 Jan..Dez I Info                   Esc Zurück   ",
     ".HHHHH.......H...........HHH.HHH..........H........................HHH.........."},
    {KeyBarCalendar, true,
     " Cursor left/right last/next month  Cursor down/up last/next year               ",
     ".HHHHHHHHHHH.HHHHH..................HHHHHH.HHHHHHH..............................",
     " Space Today F Holidays F1..F12 Jan..Dec I Info                   Esc Zurück    ",
     ".HHHHH.......H..........HHH.HHH..........H........................HHH..........."},
    {KeyBarBrowse, false,
     " A...Z Suche  PgUp/PgDn letzter/nächster Buchstabe  Pos1/Ende erster/letzter    ",
     ".HHHHH........HHHH.HHHH.............................HHHH.HHHH...................",
     " ↑/↓ letzte/nächste Adresse  Ret Zurück mit Adresse                  Esc Zurück ",
     ".H.H.........................HHH.....................................HHH........"},
    {KeyBarBrowse, true,
     " A...Z Seach  PgUp/PgDn last/next Character Pos1/End first/last addr            ",
     ".HHHHH........HHHH.HHHH.....................HHHH.HHH............................",
     " ↑/↓ last/next address  Ret Jump to this addr                    Esc Exit       ",
     ".H.H....................HHH......................................HHH............"},
    {KeyBarDays, false,
     " 0...255 Tage eingeben  Esc Zurück                                              ",
     ".HHHHHHH................HHH.....................................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarDays, true,
     " 0...255 Tage eingeben  Esc Zurück                                              ",
     ".HHHHHHH................HHH.....................................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarHolidays, false,
     " * = nicht bundeseinheitlicher Feiertag  Taste weiter                           ",
     ".H.......................................HHHHH..................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarHolidays, true,
     " * = nicht bundeseinheitlicher Feiertag  Taste weiter                           ",
     ".H.......................................HHHHH..................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarExport, false,
     " ↑/↓ auswählen  Return Export ausführen  Esc Zurück                             ",
     ".H.H............HHHHHH...................HHH....................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarExport, true,
     " ↑/↓ auswählen  Return Export ausführen  Esc Zurück                             ",
     ".H.H............HHHHHH...................HHH....................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarContinueBack, false,
     " Taste weiter Esc zurück                                                        ",
     ".HHHHH........HHH...............................................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarContinueBack, true,
     " Space continue Esc exit                                                        ",
     ".HHHHH..........HHH.............................................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarGroups, false,
     " 1..0 Gruppe schalten ↑↓ Gruppe wählen Return Gruppen übernehmen Esc zurück     ",
     ".HHHH.................HH...............HHHHHH....................HHH............",
     " Space gewählte Gruppe schalten                                                 ",
     ".HHHHH.........................................................................."},
    {KeyBarGroups, true,
     " 1..0 Toggle group ↑↓ Select group  Return Use group Esc Exit                   ",
     ".HHHH..............HH...............HHHHHH...........HHH........................",
     " Space Toggle highlighted group                                                 ",
     ".HHHHH.........................................................................."},
    {KeyBarPhoneBookName, false,
     " Name eingeben oder nur Ret für übernehmen  Esc zurück                          ",
     "....................HHH.HHH.................HHH.................................",
     "                                                                                ",
     "................................................................................"},
    {KeyBarPhoneBookName, true,
     " Name eingeben oder nur Ret für übernehmen  Esc zurück                          ",
     "....................HHH.HHH.................HHH.................................",
     "                                                                                ",
     "................................................................................"},
};

TEST_F(Background, EveryKeyBarModeInBothLanguages) {
  for (const Bar& b : kBars) {
    // Labels every failure inside the loop with the mode number and language, because the same
    // checks repeat for each entry.
    SCOPED_TRACE(std::string("mode ") + std::to_string(int(b.mode)) + (b.english ? " English" : " German"));
    // Refilling the pattern before each mode makes any cell the bar fails to write show up as a
    // mismatch.
    FillPattern();
    // The language is set before each draw, because DrawKeyBar picks its text from the current
    // language.
    tui::SetLanguage(b.english ? tui::Language::English : tui::Language::German);
    DrawKeyBar(b.mode);
    // Rows are compared as UTF-8 so that the umlauts and arrows in the table compare as text.
    EXPECT_EQ(con->RowUtf8(24), b.row24);
    EXPECT_EQ(con->RowUtf8(25), b.row25);
    for (int x = 1; x <= 80; ++x) {
      // 'H' in the mask means the label colour 0x1E, and any other character means the screen
      // colour 0x1F. Blank and padding cells are therefore checked too.
      EXPECT_EQ(con->AttrAt(x, 24), b.mask24[x - 1] == 'H' ? 0x1E : 0x1F) << "row 24 column " << x;
      EXPECT_EQ(con->AttrAt(x, 25), b.mask25[x - 1] == 'H' ? 0x1E : 0x1F) << "row 25 column " << x;
    }
    // Nothing above the bar is touched.
    EXPECT_NE(con->AttrAt(5, 23), 0x1F);
  }
}

// The quip is the same English line in both languages. It is centred with 8 blanks before it and 9
// after it, filling all 80 columns.
TEST_F(Background, QuipIsCentredWithoutMarkup) {
  for (bool english : {false, true}) {
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    DrawKeyBar(KeyBarMain);
    // Drawing the main bar first shows that the quip mode overwrites both bar rows completely.
    DrawKeyBar(KeyBarQuip);
    EXPECT_EQ(con->RowText(24), std::string(8, ' ') +
                                     "The Number one Cause of Computer Problems is Computer Solutions" +
                                     std::string(9, ' '));
    EXPECT_EQ(con->RowText(25), std::string(80, ' '));
    // The attribute checks at columns 8/9 and 71/72 fix both edges of the highlighted run at
    // columns 9 to 71. The surrounding blanks stay in the screen colour.
    EXPECT_EQ(con->AttrAt(8, 24), 0x1F);
    EXPECT_EQ(con->AttrAt(9, 24), 0x1E);
    EXPECT_EQ(con->AttrAt(71, 24), 0x1E);
    EXPECT_EQ(con->AttrAt(72, 24), 0x1F);
  }
}

// Drawing the key bar while a window is open must write at absolute screen rows. It must also
// leave the window's text region and cursor as they were.
TEST_F(Background, KeyBarUnderAnOpenWindowKeepsTheWindowAndCursor) {
  DrawMainBackground();
  tui::OpenWindow(20, 5, 60, 12, 0x3F, "[Test]");
  // Cursor coordinates are relative to the window's interior.
  tui::GotoXY(4, 3);
  // The text region is saved here so it can be compared after the bar is drawn.
  const tui::Rect inside = tui::TextWindow();
  DrawKeyBar(KeyBarEditForm);
  EXPECT_EQ(tui::TextWindow(), inside);
  EXPECT_EQ(tui::WhereX(), 4);
  EXPECT_EQ(tui::WhereY(), 3);
  // The bar still appears on screen row 24, outside the window's region.
  EXPECT_EQ(con->Text(1, 24, 10), " F1 Hilfe ");
  // Writes after it still land inside the window.
  tui::WriteAt(1, 1, "X", 0x3F);
  // Window position (1,1) lands on screen cell (21,6), one column and one row inside the frame
  // corner at (20,5).
  EXPECT_EQ(con->CharAt(21, 6), 'X');
  // Closing the window brings back what was below it, not the bar.
  tui::CloseWindow();
  // Cell (30,8) was inside the window and shows the shade again after the window closes. Row 24
  // lies outside the window, so the bar drawn while the window was open stays.
  EXPECT_EQ(uint8_t(con->CharAt(30, 8)), 0xB0);
  EXPECT_EQ(con->Text(1, 24, 10), " F1 Hilfe ");
}

}  // namespace
