// The main screen on the virtual console: labels of both languages, values,
// telephone notes with their arrows, the five status marks, the clock.
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "core/title_clock.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"

using namespace platform::literals;

namespace {

using testcolors::kScreen, testcolors::kLabel, testcolors::kCounter;

// TearDown stops the clock before the base fixture tears down, so a clock thread started by a test
// does not keep running into the next one.
class MainScreenTest : public screentest::ListScreenTest {
 protected:
  void TearDown() override {
    core::StopClock();
    screentest::ListScreenTest::TearDown();
  }
  // Inside-relative position of the address window to absolute.
  static int X(int x) { return 6 + x; }
  // X and Y turn a position inside the address window, counted from its frame at column 6 and row
  // 4, into a console position: inside 2,2 is 8,6.
  static int Y(int y) { return 4 + y; }
};

// One label as the German and the English screen show it, with its inside position. The views
// point at literals, so they stay valid for the whole test.
struct LabelCase {
  int x, y;
  std::string_view german, english;
};

TEST_F(MainScreenTest, LabelsOfBothLanguagesAtTheirPlacesInTheLabelColour) {
  const LabelCase cases[] = {
      {2, 2, "  Name "_cp, "Name   "_cp},   {2, 3, " VName "_cp, "F.name "_cp},
      {2, 4, "Straße "_cp, "Street "_cp},   {13, 5, "PLZ "_cp, "ZIP "_cp},
      {2, 6, "   Ort "_cp, "City   "_cp},   {40, 2, "Fon#1 "_cp, "Phon1 "_cp},
      {40, 4, "Fon#2 "_cp, "Phon2 "_cp},    {40, 6, "Fon#3 "_cp, "Phon3 "_cp},
      {40, 8, "  FAX "_cp, "Fax "_cp},      {2, 8, "Geb.am "_cp, "Birthd."_cp},
      {2, 10, "e-mail "_cp, "e-mail "_cp},  {2, 11, "Notiz "_cp, "Notiz "_cp},
      {2, 12, "User1 "_cp, "User1 "_cp},    {35, 12, "User2 "_cp, "User2 "_cp},
  };
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "German");
    // The previous pass's window is closed and the language set before redrawing, so the German
    // labels cannot show through under the English ones.
    tui::CloseAllWindows();
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    SetList({{"Maier", "Rudi"}});
    screen::DrawAddressWindow();
    for (const LabelCase& c : cases) {
      std::string_view want = english ? c.english : c.german;
      EXPECT_EQ(con->Text(X(c.x), Y(c.y), int(want.size())), want) << c.x << "," << c.y;
      // Every cell of the label, its trailing blank included, must be in the label colour.
      for (int k = 0; k < int(want.size()); ++k) EXPECT_EQ(con->AttrAt(X(c.x) + k, Y(c.y)), kLabel);
    }
    // "Country" fills its seven cells; the blank after it falls where the
    // value begins and the value overwrites it.
    EXPECT_EQ(con->Text(X(2), Y(5), 7), english ? "Country" : "  Land ");
    screen::ShowAddress(list, 1, kScreen);
    // No country is set, so the value is three blanks in the screen colour, covering the blank
    // after the label.
    EXPECT_EQ(con->Text(X(9), Y(5), 3), "   ");
    EXPECT_EQ(con->AttrAt(X(9), Y(5)), kScreen);
    // The frame of the window: double lines, corners at 6,4 and 74,18.
    EXPECT_EQ(uint8_t(con->CharAt(6, 4)), 0xC9);
    EXPECT_EQ(uint8_t(con->CharAt(74, 18)), 0xBC);
  }
}

TEST_F(MainScreenTest, UserLabelsComeFromTheConfigurationInBothLanguages) {
  core::TheConfig().USER1 = "Firma";
  for (bool english : {false, true}) {
    tui::CloseAllWindows();
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    SetList({{"Maier"}});
    screen::DrawAddressWindow();
    // "Firma" and its blank fill inside columns 2..7; the two blanks after them are the window's
    // own.
    EXPECT_EQ(con->Text(X(2), Y(12), 8), "Firma   ");
    // The label and its blank in the label colour; the window's own blanks
    // behind them keep the screen colour.
    for (int x = 2; x <= 7; ++x) EXPECT_EQ(con->AttrAt(X(x), Y(12)), kLabel) << x;
    EXPECT_EQ(con->AttrAt(X(8), Y(12)), kScreen);
    // The default label of User0 ("Notiz") the same way.
    EXPECT_EQ(con->AttrAt(X(7), Y(11)), kLabel);
    EXPECT_EQ(con->AttrAt(X(8), Y(11)), kScreen);
  }
  // A label set in the configuration file is padded there (6 for User2):
  // its blank falls on the value column, which the value covers.
  core::TheConfig().USER2 = "Abteil";
  tui::CloseAllWindows();
  SetList({{"Maier"}});
  screen::DrawAddressWindow();
  screen::ShowAddress(list, 1, kScreen);
  // "Abteil" runs from inside column 35 to 40, and the User2 value starts at 41, as the next check
  // and the value test show.
  EXPECT_EQ(con->Text(X(35), Y(12), 6), "Abteil");
  EXPECT_EQ(con->AttrAt(X(40), Y(12)), kLabel);
  EXPECT_EQ(con->AttrAt(X(41), Y(12)), kScreen);
}

TEST_F(MainScreenTest, ValuesArePaddedToTheirWidths) {
  SetList({{"Maier", "Rudi"}});
  store::AddressRecord& r = list.Slot(1);
  r.Strasse.set("Hauptstr. 1");
  r.Land.set("D");
  r.PLZ.set("12345");
  r.Ort.set("Berlin");
  r.Telefon1.set("030 1234");
  r.Fax.set("030 999");
  r.Geboren.set("01.02.1970");
  r.eMail.set("rudi@example.org");
  r.User0.set("notiz");
  r.User1.set("eins");
  r.User2.set("zwei");
  screen::DrawAddressWindow();
  // Something long shown first must vanish behind the padding.
  list.Slot(1).Name.set(std::string(30, 'X'));
  screen::ShowAddress(list, 1, kScreen);
  list.Slot(1).Name.set("Maier");
  screen::ShowAddress(list, 1, kScreen);
  // The 30 X's are gone: "Maier" plus 25 blanks fills the whole 30-column field.
  EXPECT_EQ(con->Text(X(9), Y(2), 30), "Maier" + std::string(25, ' '));
  EXPECT_EQ(con->Text(X(9), Y(3), 4), "Rudi");
  EXPECT_EQ(con->Text(X(9), Y(4), 11), "Hauptstr. 1");
  // The country "D" is padded to 3 cells, and the postcode at column 17 is padded to 10 cells.
  EXPECT_EQ(con->Text(X(9), Y(5), 3), "D  ");
  EXPECT_EQ(con->Text(X(17), Y(5), 10), "12345     ");
  EXPECT_EQ(con->Text(X(9), Y(6), 6), "Berlin");
  // Phone values are padded to 20 cells.
  EXPECT_EQ(con->Text(X(46), Y(2), 20), "030 1234            ");
  EXPECT_EQ(con->Text(X(46), Y(8), 7), "030 999");
  EXPECT_EQ(con->Text(X(9), Y(8), 10), "01.02.1970");
  EXPECT_EQ(con->Text(X(9), Y(10), 16), "rudi@example.org");
  EXPECT_EQ(con->Text(X(9), Y(11), 5), "notiz");
  EXPECT_EQ(con->Text(X(9), Y(12), 4), "eins");
  EXPECT_EQ(con->Text(X(41), Y(12), 4), "zwei");
  // TextAttr is left at the calendar colour.
  EXPECT_EQ(tui::TextAttr(), 0x1C);
}

TEST_F(MainScreenTest, TelephoneNoteShowsArrowAndLeavesNoneWhenCleared) {
  SetList({{"Maier"}});
  screen::DrawAddressWindow();
  // The note for Fon#2 (row 4) goes on the row below it, behind an arrow at inside columns 46..48.
  // The note text starts at 50 and is 16 cells wide.
  list.Slot(1).TelefonK2.set("Büro"_cp);
  screen::ShowAddress(list, 1, kScreen);
  EXPECT_EQ(uint8_t(con->CharAt(X(46), Y(5))), 0xC0);
  EXPECT_EQ(uint8_t(con->CharAt(X(47), Y(5))), 0xC4);
  EXPECT_EQ(uint8_t(con->CharAt(X(48), Y(5))), 0x10);
  EXPECT_EQ(con->CharAt(X(49), Y(5)), ' ');
  for (int k = 0; k < 4; ++k) EXPECT_EQ(con->AttrAt(X(46 + k), Y(5)), kLabel);
  EXPECT_EQ(con->Text(X(50), Y(5), 16), "Büro            "_cp);
  EXPECT_EQ(con->AttrAt(X(50), Y(5)), kScreen);
  // The other notes are empty: no arrow.
  EXPECT_EQ(con->Text(X(46), Y(3), 20), std::string(20, ' '));

  // With the note cleared, the whole stretch from 45 to 67 is blank, so no arrow part is left
  // behind.
  list.Slot(1).TelefonK2.assign_clean("");
  screen::ShowAddress(list, 1, kScreen);
  EXPECT_EQ(con->Text(X(45), Y(5), 23), std::string(23, ' '));
  // The frame is whole.
  EXPECT_EQ(uint8_t(con->CharAt(74, Y(5))), 0xBA);

  // The edit form's view has no arrows: the note sits at the value column.
  list.Slot(1).TelefonK2.set("Büro"_cp);
  // ShowAddressFields draws in the colour it is given, and column X(61) is back in the screen
  // colour.
  screen::ShowAddressFields(list, 1, 0x0F);
  EXPECT_EQ(con->Text(X(46), Y(5), 20), "Büro                "_cp);
  EXPECT_EQ(con->AttrAt(X(46), Y(5)), 0x0F);
  EXPECT_EQ(con->AttrAt(X(61), Y(5)), kScreen);
}

// The own address is marked both in the record and in OwnAddressIndex. When it is the current
// address, a star takes the place of the slash.
TEST_F(MainScreenTest, CounterMarksTheOwnAddress) {
  SetNumberedList(40);
  store::SetOwnAddress(list.Slot(12), true);
  list.OwnAddressIndex = 12;
  screen::DrawAddressWindow();
  list.CurrentIndex = 12;
  screen::ShowAddress(list, 12, kScreen);
  // Both numbers are right-aligned in 4 cells; 12 becomes "  12".
  EXPECT_EQ(con->Text(63, 18, 11), "[  12*  40]");
  EXPECT_EQ(con->AttrAt(63, 18), kScreen);
  // The brackets keep the screen colour; the 9 cells between them take the counter colour.
  for (int x = 64; x <= 72; ++x) EXPECT_EQ(con->AttrAt(x, 18), kCounter) << x;
  EXPECT_EQ(con->AttrAt(73, 18), kScreen);
  list.CurrentIndex = 13;
  screen::ShowAddress(list, 13, kScreen);
  EXPECT_EQ(con->Text(63, 18, 11), "[  13/  40]");
}

TEST_F(MainScreenTest, GroupJumpMarkAndMemoMarks) {
  // Group bits 0x1 and 0x4 stand for groups 1 and 3, so the mark reads "[13]".
  SetList({{"Maier", "", 0x1 | 0x4}, {"Huber"}});
  store::SetJumpMark(list.Slot(1), 5);
  list.Slot(1).MemoDatei.set("MAIER.TXT");
  screen::DrawAddressWindow();
  screen::ShowAddress(list, 1, kScreen);
  // Groups 1 and 3 (group 10 is never shown), frame characters up to column 18.
  EXPECT_EQ(con->Text(8, 18, 11), std::string("[13]═══════"_cp));
  EXPECT_EQ(con->AttrAt(8, 18), kScreen);
  // Jump mark 5 is drawn on the top frame at columns 8..12, and the memo file name is padded to 12
  // cells inside its brackets.
  EXPECT_EQ(con->Text(8, 4, 5), "[■ 5]"_cp);
  EXPECT_EQ(con->Text(48, 18, 14), "[MAIER.TXT   ]");

  list.CurrentIndex = 2;
  // Huber has no groups, no jump mark and no memo. The jump and memo spots revert to frame
  // characters, while the group mark shrinks to "[]".
  screen::ShowAddress(list, 2, kScreen);
  EXPECT_EQ(con->Text(8, 18, 11), "[]═════════"_cp);
  EXPECT_EQ(con->Text(8, 4, 5), "═════"_cp);
  EXPECT_EQ(con->Text(48, 18, 14), "══════════════"_cp);
}

TEST_F(MainScreenTest, GroupDigitsAscendAndSkipTheAllGroupsBit) {
  // Bit n-1 stands for group n: 0x1FF sets groups 1..9, and 0x200 is the bit that is never shown.
  auto r = screentest::MakeRecord("X", "", 0x1FF | 0x200);
  EXPECT_EQ(screen::GroupDigits(*r), "123456789");
  store::SetGruppen(*r, 0x100 | 0x2);
  // The digits come out in ascending group order whatever the bit pattern: 0x100|0x2 gives "29".
  EXPECT_EQ(screen::GroupDigits(*r), "29");
}

TEST_F(MainScreenTest, ClockTextsInBothLanguages) {
  platform::LocalTime t;
  t.year = 2001; t.month = 12; t.day = 6; t.hour = 9; t.minute = 5; t.second = 7; t.weekday = 4;
  EXPECT_EQ(core::ClockTimeText(t), "09:05:07");
  EXPECT_EQ(core::ClockDateText(t), "Donnerstag, 06.12.2001");
  tui::SetLanguage(tui::Language::English);
  EXPECT_EQ(core::ClockDateText(t), "Thursday, 06.12.2001  ");
  t.weekday = 3;
  EXPECT_EQ(core::ClockDateText(t), "Wednesday, 06.12.2001 ");
}

TEST_F(MainScreenTest, ClockThreadWritesRowOneOnlyAndFollowsTheFakeClock) {
  platform::LocalTime start;
  start.year = 2001; start.month = 12; start.day = 6; start.hour = 23; start.minute = 59;
  start.second = 58; start.weekday = 4;
  platform::SetClock(std::make_unique<platform::FakeClock>(start));
  // Filling the console with '.' exposes any write outside the clock's two fields.
  con->Clear(0x07, '.');
  const auto before = con->ReadBlock(1, 2, 80, 25);
  core::StartClock();
  platform::TheFakeClock()->Advance(1);
  EXPECT_EQ(con->Text(72, 1, 8), "23:59:58");
  EXPECT_EQ(con->Text(2, 1, 22), "Donnerstag, 06.12.2001");
  EXPECT_EQ(con->AttrAt(72, 1), kScreen);
  // Columns 1 and 80 keep their dots: the date starts at column 2 and the time ends at 79.
  EXPECT_EQ(con->CharAt(80, 1), '.');
  EXPECT_EQ(con->CharAt(1, 1), '.');
  // Two seconds later the date has turned.
  for (int i = 0; i < 100; ++i) platform::TheFakeClock()->Advance(32);
  EXPECT_EQ(con->Text(72, 1, 8), "00:00:01");
  // "Freitag, 07.12.2001" is 19 characters, padded with 3 blanks to the same 22 cells.
  EXPECT_EQ(con->Text(2, 1, 22), "Freitag, 07.12.2001   ");
  // Rows 2..25 are unchanged byte for byte, so the clock wrote to row 1 only.
  EXPECT_EQ(con->ReadBlock(1, 2, 80, 25), before);
  core::StopClock();
  EXPECT_FALSE(core::ClockRunning());
  // After StopClock, advancing the fake clock leaves the time text as it was, so the thread no
  // longer writes.
  for (int i = 0; i < 50; ++i) platform::TheFakeClock()->Advance(32);
  EXPECT_EQ(con->Text(72, 1, 8), "00:00:01");
}

TEST_F(MainScreenTest, MainScreenOfBothLanguages) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "German");
    tui::CloseAllWindows();
    core::StopClock();
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    SetList({{"Maier", "Rudi"}, {"Huber"}});
    screen::BuildMainScreen(list);
    const std::string bar = english
        ? " 1Help   2Browse 3Export 4Memo   5Calend 6Remark 7Search 8Delete 9Info   10Quit"
        : std::string(" 1Hilfe  2Browse 3Export 4Memo   5Kalend 6GNotiz 7Suchen 8Lösche 9Info   10Ende"_cp);
    EXPECT_EQ(con->Text(1, 24, int(bar.size())), bar);
    // In the key bar the key numbers take the label colour and the words the screen colour; both
    // digits of "10", at 74 and 75, are in the label colour.
    EXPECT_EQ(con->AttrAt(2, 24), kLabel);    // "1" highlighted
    EXPECT_EQ(con->AttrAt(3, 24), kScreen);   // the word after it
    EXPECT_EQ(con->AttrAt(74, 24), kLabel);   // "10"
    EXPECT_EQ(con->AttrAt(75, 24), kLabel);
    EXPECT_EQ(con->RowText(25), std::string(80, ' '));
    EXPECT_EQ(con->AttrAt(40, 25), kScreen);
    // Title row, shaded background, the window with the first address.
    EXPECT_EQ(con->Text(25, 1, 16), "  Pelk 1.80 - Ad");
    EXPECT_EQ(con->AttrAt(27, 1), kLabel);
    EXPECT_EQ(con->Text(2, 1, 22), english ? "Thursday, 06.12.2001  " : "Donnerstag, 06.12.2001");
    // When BuildMainScreen returns, the title row already carries the date and time.
    EXPECT_EQ(con->Text(72, 1, 8), "09:05:07");
    EXPECT_EQ(uint8_t(con->CharAt(1, 2)), 0xB0);
    EXPECT_EQ(uint8_t(con->CharAt(80, 23)), 0xB0);
    EXPECT_EQ(con->AttrAt(80, 23), kScreen);
    EXPECT_EQ(con->Text(X(2), Y(2), 12), english ? "Name   Maier" : "  Name Maier");
    EXPECT_EQ(con->Text(63, 18, 11), "[   1/   2]");
    // The window casts its shadow on the background.
    EXPECT_EQ(con->AttrAt(75, 10), 0x07);
    EXPECT_EQ(con->AttrAt(10, 19), 0x07);
  }
}

TEST_F(MainScreenTest, BuildMainScreenDrawsEverythingOnA50RowConsole) {
  auto console = std::make_unique<platform::VirtualConsole>(80, 50);
  // The raw pointer is taken before the console is moved into SetConsole, which takes over
  // ownership.
  con = console.get();
  platform::SetConsole(std::move(console));
  tui::InitScreen();
  SetList({{"Maier", "Rudi"}});
  screen::BuildMainScreen(list);
  platform::TheFakeClock()->Advance(1);
  // On 50 rows the background reaches row 48 and the key bar moves to row 49, while the address
  // window stays at rows 4..18.
  EXPECT_EQ(uint8_t(con->CharAt(1, 48)), 0xB0);
  EXPECT_EQ(con->Text(9 + 6, 2 + 4, 5), "Maier");
  EXPECT_EQ(uint8_t(con->CharAt(6, 18)), 0xC8);
  EXPECT_NE(con->RowText(49).find("Hilfe"), std::string::npos);
  EXPECT_EQ(con->Text(72, 1, 8), "09:05:07");
}

}  // namespace
