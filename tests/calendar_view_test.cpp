/*
 * Checks the three-month calendar window by scripting keys and reading the screen back. Each test
 * first queues keys with PlainKey or ExtendedKey, optionally with a callback. The callback runs
 * before its key is read, so it sees what the previous key left. The test then opens the window
 * and runs the loop, which consumes the queue and returns on Esc. Rows are pinned as whole
 * strings, and single cells are checked with At, AttrAt and AllAttr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_clock.h"
#include "calendar/calendar_view.h"
#include "calendar_fixture.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "support/default_colors.h"

using namespace platform::literals;

namespace {

using testcolors::kScreen, testcolors::kLabel, testcolors::kCalendar, testcolors::kCounter;
// Adding 128 sets the top bit of the attribute byte. The February 2016 test adds the same bit to
// the label colour, so the mark combines with the day's own colour rather than replacing it.
constexpr uint8_t kToday = kScreen + 128;

class CalendarViewTest : public caltest::CalendarTest {
 protected:
  // Esc goes into the queue before the loop starts, because the loop reads its own keys. It draws
  // the first picture, takes the Esc and returns, leaving that picture on the screen for the
  // checks.
  void RunLoop(const dates::Date& today) {
    PlainKey(keys::kEsc);
    OpenCalendarWindow();
    calendar::CalendarLoop(today);
  }
  // The titles of the three slots.
  std::string Titles() const {
    // Slot titles start at columns 7, 30 and 53, 23 apart. Each is read 20 cells wide and trimmed,
    // so short names leave no trailing blanks in the joined string.
    return Trim(At(7, 2, 20)) + " | " + Trim(At(30, 2, 20)) + " | " + Trim(At(53, 2, 20));
  }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  void ExpectRows(const std::vector<std::string>& rows) const {
    // Rows 4 to 10 hold Monday to Sunday and row 12 the week numbers; row 11 is not compared.
    const int ys[] = {4, 5, 6, 7, 8, 9, 10, 12};
    // This is an ASSERT, not an EXPECT, because a table of another length would make the loop
    // index past the eight entries of ys.
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(At(1, ys[i], 74), rows[i]) << "row " << ys[i];
  }
};

// 1 December 2000 is a Friday in week 48, so December's first column starts with a blank Monday at
// column 5. 1 January 2001 is a Monday in week 1. Day cells are 3 wide and 4 apart, and the slots'
// first columns are at 5, 28 and 51.
TEST_F(CalendarViewTest, JanuaryShowsDecemberOfTheYearBeforeInSlotOne) {
  const dates::Date today = SetToday(2001, 1, 15);
  RunLoop(today);
  EXPECT_EQ(Titles(), "Dezember 2000 | Januar 2001 | Februar 2001");
  ExpectRows({
      " Mo       4  11  18  25      1   8  15  22  29          5  12  19  26     ",
      " Di       5  12  19  26      2   9  16  23  30          6  13  20  27     ",
      " Mi       6  13  20  27      3  10  17  24  31          7  14  21  28     ",
      " Do       7  14  21  28      4  11  18  25          1   8  15  22         ",
      " Fr   1   8  15  22  29      5  12  19  26          2   9  16  23         ",
      " Sa   2   9  16  23  30      6  13  20  27          3  10  17  24         ",
      " So   3  10  17  24  31      7  14  21  28          4  11  18  25         ",
      " KW  48  49  50  51  52      1   2   3   4   5      5   6   7   8   9     ",
  });
  // Titles and week numbers in the counter colour, names and empty cells in the calendar colour.
  EXPECT_TRUE(AllAttr(7, 2, 13, kCounter));
  // The widths match the titles: 13 cells for "Dezember 2000" and 11 for "Januar 2001".
  EXPECT_TRUE(AllAttr(30, 2, 11, kCounter));
  EXPECT_TRUE(AllAttr(2, 4, 2, kCalendar));
  EXPECT_TRUE(AllAttr(2, 12, 2, kCalendar));
  EXPECT_EQ(AttrAt(1, 1), kCalendar);
  EXPECT_EQ(AttrAt(5, 4), kCalendar);  // before 1 December
  // Columns 5 and 44 of row 12 hold weeks 48 and 5: the first December column and the last January
  // one.
  EXPECT_TRUE(AllAttr(5, 12, 3, kCounter));
  EXPECT_TRUE(AllAttr(44, 12, 3, kCounter));
  // Days: New Year and the Sundays in the label colour, a working day in the
  // screen colour, today with the bright-background bit.
  struct Cell {
    int x, y;
    uint8_t attr;
    const char* what;
  } cells[] = {
      {28, 4, kLabel, "1 January, New Year"},  {28, 10, kLabel, "7 January, a Sunday"},
      {28, 5, kScreen, "2 January"},           {36, 4, kToday, "15 January, today"},
      {21, 4, kLabel, "25 December 2000"},     {21, 5, kLabel, "26 December 2000"},
      {17, 10, kLabel, "24 December, Sunday"}, {17, 9, kScreen, "23 December"},
      {5, 8, kScreen, "1 December"},           {51, 7, kScreen, "1 February"},
      {55, 10, kLabel, "4 February, Sunday"},
  };
  // On failure this also prints the attribute of the cell's third character, which is the digit of
  // a one-digit day.
  for (const Cell& c : cells) EXPECT_TRUE(AllAttr(c.x, c.y, 3, c.attr)) << c.what << ": " << int(AttrAt(c.x + 2, c.y));
}

// 1 July 2001 is a Sunday still in week 26, so July takes six columns. The sixth, at 48, ends just
// before slot three's first column at 51, and both are numbered 31, the week of 30 July to 1
// August.
TEST_F(CalendarViewTest, AMonthStartingOnSundayHasAColumnForTheFirstAlone) {
  const dates::Date today = SetToday(2001, 7, 4);
  RunLoop(today);
  EXPECT_EQ(Titles(), "Juni 2001 | Juli 2001 | August 2001");
  ExpectRows({
      " Mo       4  11  18  25          2   9  16  23  30      6  13  20  27     ",
      " Di       5  12  19  26          3  10  17  24  31      7  14  21  28     ",
      " Mi       6  13  20  27          4  11  18  25      1   8  15  22  29     ",
      " Do       7  14  21  28          5  12  19  26      2   9  16  23  30     ",
      " Fr   1   8  15  22  29          6  13  20  27      3  10  17  24  31     ",
      " Sa   2   9  16  23  30          7  14  21  28      4  11  18  25         ",
      " So   3  10  17  24          1   8  15  22  29      5  12  19  26         ",
      " KW  22  23  24  25  26     26  27  28  29  30  31 31  32  33  34  35     ",
  });
  EXPECT_TRUE(AllAttr(28, 10, 3, kLabel));   // 1 July, a Sunday
  EXPECT_TRUE(AllAttr(28, 12, 3, kCounter)); // its week number
  EXPECT_TRUE(AllAttr(32, 6, 3, kToday));    // 4 July
  EXPECT_TRUE(AllAttr(48, 12, 3, kCounter)); // week of 31 July, the last day
}

// 1 January 2016 is a Friday in ISO week 53 of 2015. 29 February, a Monday, opens a fifth column
// at 44 in week 9. March starts the next day in the same week, so slot three's first column is
// also 9.
TEST_F(CalendarViewTest, February2016EndsWithWeekNineUnderTheLastColumn) {
  const dates::Date today = SetToday(2016, 2, 10);
  RunLoop(today);
  // The _cp literal gives the CP850 bytes the screen holds, which matters here for the ä.
  EXPECT_EQ(Titles(), "Januar 2016 | Februar 2016 | März 2016"_cp);
  ExpectRows({
      " Mo       4  11  18  25      1   8  15  22  29          7  14  21  28     ",
      " Di       5  12  19  26      2   9  16  23          1   8  15  22  29     ",
      " Mi       6  13  20  27      3  10  17  24          2   9  16  23  30     ",
      " Do       7  14  21  28      4  11  18  25          3  10  17  24  31     ",
      " Fr   1   8  15  22  29      5  12  19  26          4  11  18  25         ",
      " Sa   2   9  16  23  30      6  13  20  27          5  12  19  26         ",
      " So   3  10  17  24  31      7  14  21  28          6  13  20  27         ",
      " KW  53   1   2   3   4      5   6   7   8   9      9  10  11  12  13     ",
  });
  EXPECT_EQ(At(44, 4, 3), " 29");
  EXPECT_EQ(At(44, 12, 3), "  9");
  EXPECT_TRUE(AllAttr(44, 4, 3, kScreen));
  // Today, 10 February, is Ash Wednesday: a feast day, so the label colour, marked.
  EXPECT_TRUE(AllAttr(32, 6, 3, uint8_t(kLabel + 128)));
}

// Switching to English changes the weekday names. The expected titles pin the month names as
// drawn, "Mai" included, and the week label "KW".
TEST_F(CalendarViewTest, EnglishNames) {
  tui::SetLanguage(tui::Language::English);
  const dates::Date today = SetToday(2001, 5, 2);
  RunLoop(today);
  // The English month list has "Mai" for May.
  EXPECT_EQ(Titles(), "April 2001 | Mai 2001 | June 2001");
  std::string names;
  for (int y = 4; y <= 10; ++y) names += At(2, y, 2);
  EXPECT_EQ(names, "MoTuWeThFrSaSu");
  EXPECT_EQ(At(2, 12, 2), "KW");
}

// Years run from 1500 to 9999 and wrap at both ends. With today in December 9999, slot three
// already shows January 1500; Up moves the view into 1500 and Down brings it back. Each callback
// records what the previous key left.
TEST_F(CalendarViewTest, YearsWrapBetween1500And9999WithoutHolidayColours) {
  const dates::Date today = SetToday(9999, 12, 15);
  std::vector<std::string> titles;
  // This starts true, so the final check fails if the Down callback never runs. That callback sees
  // December 1500 and sets the flag only if some weekday cell carries the top bit.
  bool anyMarked = true;
  const auto look = [&] { titles.push_back(Titles()); };
  ExtendedKey(keys::kUp, [&] {
    look();
    // 25 December 9999 (a Saturday): no holidays are known so far out.
    EXPECT_TRUE(AllAttr(40, 9, 3, kScreen)) << int(AttrAt(42, 9));
    EXPECT_TRUE(AllAttr(36, 6, 3, kToday));
  });
  ExtendedKey(keys::kDown, [&] {
    look();
    anyMarked = false;
    for (int y = 4; y <= 10; ++y)
      for (int x = 1; x <= 74; ++x) anyMarked = anyMarked || (AttrAt(x, y) & 0x80) != 0;
  });
  ExtendedKey(keys::kDown, look);
  ExtendedKey(keys::kRight, look);
  PlainKey(keys::kEsc, look);
  OpenCalendarWindow();
  calendar::CalendarLoop(today);
  EXPECT_FALSE(anyMarked) << "today marked in December 1500";
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "November 9999 | Dezember 9999 | Januar 1500",
                        "November 1500 | Dezember 1500 | Januar 1501",
                        "November 9999 | Dezember 9999 | Januar 1500",
                        "November 9998 | Dezember 9998 | Januar 9999",
                        "Dezember 9998 | Januar 9999 | Februar 9999",
                    }));
}

// Down from 1500 wraps to 9999 and keeps the month.
TEST_F(CalendarViewTest, DownOn1500ShowsTheYear9999) {
  const dates::Date today = SetToday(1500, 6, 15);
  std::vector<std::string> titles;
  ExtendedKey(keys::kDown, [&] { titles.push_back(Titles()); });
  PlainKey(keys::kEsc, [&] { titles.push_back(Titles()); });
  OpenCalendarWindow();
  calendar::CalendarLoop(today);
  EXPECT_EQ(titles, (std::vector<std::string>{"Mai 1500 | Juni 1500 | Juli 1500",
                                              "Mai 9999 | Juni 9999 | Juli 9999"}));
}

// Before every key: the month in slot 2, and whether the calendar was drawn
// since the last look (a mark in an unused cell survives only when it was not).
TEST_F(CalendarViewTest, EveryKeyOfTheTableAndWhenItDrawsNothing) {
  const dates::Date today = SetToday(2001, 1, 15);
  std::vector<std::string> seen;
  const auto look = [&] {
    // The first look finds no mark, because none has been written yet, so the first picture counts
    // as drawn.
    seen.push_back(Trim(At(30, 2, 20)) + (At(2, 13, 1) == "#" ? "" : " drawn"));
    tui::WriteAt(2, 13, "#", 0x07);
  };
  bool infoShown = false, holidaysShown = false;
  ExtendedKey(keys::kHome, look);
  ExtendedKey(keys::kF1, look);
  ExtendedKey(keys::kRight, look);
  ExtendedKey(keys::kHome, look);
  ExtendedKey(keys::kEnd, look);
  ExtendedKey(keys::kEnd, look);
  ExtendedKey(keys::kF12, look);
  ExtendedKey(keys::kLeft, look);
  ExtendedKey(keys::kF11, look);
  ExtendedKey(keys::kF3, look);
  ExtendedKey(keys::kUp, look);
  ExtendedKey(keys::kHome, look);
  ExtendedKey(keys::kHome, look);
  ExtendedKey(keys::kF10, look);
  ExtendedKey(keys::kDown, look);
  PlainKey(' ', look);
  PlainKey(' ', look);
  PlainKey('x', look);
  ExtendedKey(keys::kPgDn, look);
  PlainKey('i', look);
  // This callback runs while the window opened by i is still up, and records its title instead of
  // taking a look. The look before F therefore still tests the mark set before i, showing that
  // closing the window did not redraw.
  PlainKey('x', [&] { infoShown = con->RowText(5).find("[Info für heute]"_cp) != std::string::npos; });
  PlainKey('F', look);
  PlainKey('x', [&] { holidaysShown = con->RowText(3).find("[Feiertage in Baden Würtemberg]"_cp) != std::string::npos; });
  ExtendedKey(keys::kRight, look);
  // Typed ahead: dropped after the first key.
  con->Extended(keys::kRight);
  con->Extended(keys::kRight);
  pendingReads += 4;
  PlainKey(keys::kEsc, look);
  OpenCalendarWindow();
  calendar::CalendarLoop(today);
  EXPECT_TRUE(infoShown);
  EXPECT_TRUE(holidaysShown);
  // Each entry is the look taken just before the key named beside it, so it shows what the key
  // before that left. For example, the entry marked Right shows January undrawn after F1, and the
  // next, marked Home, shows February drawn after Right.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Januar 2001 drawn",    // the first picture; then Home
                      "Januar 2001",          // F1
                      "Januar 2001",          // Right
                      "Februar 2001 drawn",   // Home
                      "Januar 2001 drawn",    // End
                      "Dezember 2001 drawn",  // End
                      "Dezember 2001",        // F12
                      "Dezember 2001",        // Left
                      "November 2001 drawn",  // F11
                      "November 2001",        // F3
                      std::string("März 2001 drawn"_cp),  // Up
                      std::string("März 2002 drawn"_cp),  // Home
                      "Januar 2002 drawn",    // Home: not the start year's January
                      "Januar 2002 drawn",    // F10
                      "Oktober 2002 drawn",   // Down
                      "Oktober 2001 drawn",   // Space
                      "Januar 2001 drawn",    // Space
                      "Januar 2001",          // x
                      "Januar 2001",          // PgDn
                      "Januar 2001",          // I
                      "Januar 2001",          // F
                      "Januar 2001",          // Right, Right, Right typed at once
                      "Februar 2001 drawn",   // Esc
                  }));
}

// The calendar is opened from the main screen with the second of two addresses current. The Esc
// callback inspects the open window. After the return, the screen must equal the snapshot, with
// the same current entry.
TEST_F(CalendarViewTest, TheCommandOpensTheWindowAndGivesTheMainScreenBack) {
  SetToday(2001, 12, 6);
  con->Clear(kScreen);
  SetPeople({{"Anders", ""}, {"Berger", ""}});
  List().CurrentIndex = 2;
  screen::ShowAddress(List(), 2, kScreen);
  screen::DrawKeyBar(screen::KeyBarMain);
  const auto before = Snapshot();
  // Rows 24 and 25 hold the key bar.
  const std::string mainKeyBar = con->RowText(24) + con->RowText(25);
  std::string keyBar;
  PlainKey(keys::kEsc, [&] {
    EXPECT_NE(con->RowText(5).find("[Kalender]"), std::string::npos) << con->RowUtf8(5);
    // Frame from column 3, row 5 to column 78, row 19.
    EXPECT_EQ(con->CharAt(3, 5), "╔"_cp[0]);
    EXPECT_EQ(con->CharAt(78, 19), "╝"_cp[0]);
    EXPECT_EQ(tui::WindowDepth(), 1);  // the address window was closed first
    // The middle title, which Titles reads at (30, 2), lines up here with screen cell (33, 7),
    // three columns and five rows from the frame corner.
    EXPECT_EQ(con->Text(33, 7, 13), "Dezember 2001");
    EXPECT_EQ(con->Text(59, 1, 12), "[-30]7662.50");
    keyBar = con->RowText(24) + con->RowText(25);
  });
  calendar::ShowCalendar(List());
  // The calendar's clock must not be left running once it returns.
  EXPECT_FALSE(calendar::CalendarClockRunning());
  EXPECT_NE(keyBar, mainKeyBar);  // the calendar's key bar while it was open
  EXPECT_EQ(Snapshot(), before) << con->Dump();
  EXPECT_EQ(List().CurrentIndex, 2);
  // The current address is drawn again on the restored main screen.
  EXPECT_EQ(con->Text(15, 6, 6), "Berger");
}

TEST_F(CalendarViewTest, EnglishTitle) {
  tui::SetLanguage(tui::Language::English);
  SetToday(2001, 12, 6);
  SetPeople({{"Anders", ""}});
  bool looked = false;
  PlainKey(keys::kEsc, [&] { looked = con->RowText(5).find("[Calendar]") != std::string::npos; });
  calendar::ShowCalendar(List());
  EXPECT_TRUE(looked);
}

}  // namespace
