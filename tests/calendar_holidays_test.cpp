/*
 * Tests the holiday list and today-info windows on the virtual console. Each Show call waits for
 * one key, and a check queued with that key reads the screen while the windows stand. Afterwards
 * rows 1 to 23 must match what was there before the call. The cases cover Berlin and Bavaria in
 * 2001, the state-mask rule, years outside 1900 to 2078, and the facts of today in German and
 * English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/holiday_list.h"
#include "calendar/today_info.h"
#include "calendar_fixture.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "support/default_colors.h"

using namespace platform::literals;

namespace {

using testcolors::kScreen, testcolors::kLabel, testcolors::kDialog, testcolors::kAccent, testcolors::kCounter;

// Only trailing blanks go, so text read from a fixed start column keeps any leading blanks, and a
// shift by one column still fails the comparison.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class HolidayListTest : public caltest::CalendarTest {
 protected:
  // Window rows 2.. of the window whose frame starts at (x1, y1), from inside column 2.
  std::vector<std::string> Lines(int x1, int y1, int rows, int width) const {
    // The text starts two columns and two rows inside the frame corner: Lines(3, 3, 13, 33) reads
    // columns 5 to 37 of rows 5 to 17. An empty last string in an expected list checks that the
    // row after the last entry is blank.
    std::vector<std::string> out;
    for (int r = 2; r < 2 + rows; ++r) out.push_back(Trim(con->Text(x1 + 2, y1 + r, width)));
    return out;
  }
  // Runs ShowHolidayList with `look` on the screen while it waits for its key.
  void ShowWhileLooking(int year, const std::function<void()>& look) {
    // ShowHolidayList closes on the key it reads. The hook of that key therefore runs `look`
    // before the key is taken, while every window is still open.
    PlainKey('x', look);
    calendar::ShowHolidayList(year);
  }
};

const std::vector<std::string> kBerlin2001 = {
    "01.01.2001 Neujahr",
    "13.04.2001 Karfreitag",
    "14.04.2001 Karsamstag",
    "15.04.2001 Ostersonntag",
    "16.04.2001 Ostermontag",
    "01.05.2001 Tag der Arbeit",
    "24.05.2001 Christi Himmelfahrt",
    "03.06.2001 Pfingstsonntag",
    "04.06.2001 Pfingstmontag",
    "03.10.2001 Tag der dt. Einheit",
    "25.12.2001 1. Weihnachtsfeiertag",
    "26.12.2001 2. Weihnachtsfeiertag",
    "",
};

TEST_F(HolidayListTest, BerlinListsTwelveHolidaysNoneRegional) {
  // The window title follows the configured state, while PublicHolidayLines takes its state as an
  // argument.
  core::TheConfig().BUNDESLAND = 3;
  EXPECT_EQ(calendar::PublicHolidayLines(3, 2001).size(), 12u);
  // Filling the screen with dots makes any cell that the windows fail to restore differ in the
  // comparison after the call.
  con->Clear(0x07, '.');
  const auto before = con->ReadBlock(1, 1, 80, 23);
  bool looked = false;
  ShowWhileLooking(2001, [&] {
    looked = true;
    EXPECT_NE(con->RowText(3).find("[Feiertage in Berlin]"), std::string::npos) << con->RowUtf8(3);
    EXPECT_EQ(Lines(3, 3, 13, 33), kBerlin2001);
    // In rows 5 to 15, the date at column 5 is in the label colour and the name at column 16 in
    // the counter colour. No row has a '*', because Berlin has no regional holiday.
    for (int r = 5; r <= 15; ++r) {
      EXPECT_EQ(con->AttrAt(5, r), kLabel) << r;
      EXPECT_EQ(con->AttrAt(16, r), kCounter) << r;
      EXPECT_EQ(con->Text(1, r, 80).find('*'), std::string::npos) << r;
    }
    EXPECT_NE(con->RowText(3).find("[weitere Festtage]"), std::string::npos);
    EXPECT_EQ(Lines(42, 3, 5, 34), (std::vector<std::string>{"28.02.2001 Aschermittwoch", "08.04.2001 Palmsonntag",
                                                             std::string("22.04.2001 Weißer Sonntag"_cp),
                                                             "02.12.2001 1.Advent", ""}));
    EXPECT_EQ(con->AttrAt(44, 5), kLabel);
    EXPECT_EQ(con->AttrAt(55, 5), kCounter);
    // The working days: German month names in the screen colour, the counts in the label colour.
    EXPECT_NE(con->RowText(13).find("[Arbeitstage 2001]"), std::string::npos);
    EXPECT_EQ(Lines(42, 13, 7, 34), (std::vector<std::string>{
                                         "Januar:    22      Juli:      22",
                                         "Februar:   20      August:    23",
                                         std::string("März:      22      September: 20"_cp),
                                         "April:     19      Oktober:   22",
                                         "Mai:       21      November:  22",
                                         "Juni:      20      Dezember:  19",
                                         "",
                                     }));
    EXPECT_EQ(con->AttrAt(44, 15), kScreen);
    EXPECT_EQ(con->AttrAt(55, 15), kLabel);
    EXPECT_EQ(con->AttrAt(74, 20), kLabel);
    EXPECT_NE(con->RowText(24).find("= nicht bundeseinheitlicher Feiertag"), std::string::npos)
        << con->RowUtf8(24);
  });
  ASSERT_TRUE(looked);
  // The rows under the windows come back unchanged, and the footnote on row 24 is gone.
  EXPECT_EQ(con->ReadBlock(1, 1, 80, 23), before) << con->Dump();
  EXPECT_EQ(con->RowText(24).find("= nicht bundeseinheitlicher Feiertag"), std::string::npos);
}

TEST_F(HolidayListTest, BavariaListsSixteenFourOfThemRegional) {
  core::TheConfig().BUNDESLAND = 2;
  tui::SetLanguage(tui::Language::English);  // the texts stay German
  bool looked = false;
  ShowWhileLooking(2001, [&] {
    looked = true;
    EXPECT_NE(con->RowText(3).find("[Feiertage in Bayern]"), std::string::npos);
    const std::vector<std::string> expected = {
        "01.01.2001 Neujahr",
        std::string("06.01.2001 Heilige Dreikönig*"_cp),
        "13.04.2001 Karfreitag",
        "14.04.2001 Karsamstag",
        "15.04.2001 Ostersonntag",
        "16.04.2001 Ostermontag",
        "01.05.2001 Tag der Arbeit",
        "24.05.2001 Christi Himmelfahrt",
        "03.06.2001 Pfingstsonntag",
        "04.06.2001 Pfingstmontag",
        "14.06.2001 Fronleichnam*",
        std::string("15.08.2001 Mariä Himmelfahrt*"_cp),
        "03.10.2001 Tag der dt. Einheit",
        "01.11.2001 Allerheiligen*",
        "25.12.2001 1. Weihnachtsfeiertag",
        "26.12.2001 2. Weihnachtsfeiertag",
        "",
    };
    EXPECT_EQ(Lines(3, 3, 17, 33), expected);
    // Regional ones in the screen colour, the others in the counter colour.
    EXPECT_EQ(con->AttrAt(16, 6), kScreen);
    // "Heilige Dreikönig" is 17 characters long, so column 16 + 17 = 33 holds its '*'.
    EXPECT_EQ(con->AttrAt(16 + 17, 6), kScreen);  // the "*"
    EXPECT_EQ(con->AttrAt(16, 5), kCounter);
    EXPECT_EQ(con->AttrAt(16, 7), kCounter);
    // Fronleichnam (a Thursday) and Mariä Himmelfahrt (a Wednesday) take one working day each from
    // June and August, compared with Berlin.
    EXPECT_EQ(Lines(42, 13, 6, 34)[5], "Juni:      19      Dezember:  19");
    EXPECT_EQ(Lines(42, 13, 6, 34)[1], "Februar:   20      August:    22");
  });
  ASSERT_TRUE(looked);
  const auto lines = calendar::PublicHolidayLines(2, 2001);
  EXPECT_EQ(lines.size(), 16u);
  int regional = 0;
  for (const auto& l : lines) regional += l.regional;
  EXPECT_EQ(regional, 4);
}

// State n counts when bit n-1 of the mask is set. For example, 3651 has bits 0, 1, 6, 9, 10 and
// 11, so state 12 is in and state 13 is not. State 0 counts only with the full mask 65535, and
// state 17 never counts.
TEST_F(HolidayListTest, StateMasks) {
  struct Case {
    uint32_t mask;
    int state;
    bool in;
  } cases[] = {
      {65535, 1, true}, {65535, 16, true}, {0, 1, false},     {3, 2, true},    {3, 3, false},
      {3651, 12, true}, {3651, 13, false}, {2050, 12, true},  {2050, 1, false}, {3587, 10, true},
      {3, 0, false},    {3, 17, false},    {65535, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar::HolidayInState(c.mask, c.state), c.in) << c.mask << "/" << c.state;
}

// Each year outside 1900 to 2078 shows the notice instead of the lists, beeps once, and leaves the
// screen as it found it.
TEST_F(HolidayListTest, YearsWithoutHolidaysGetTheJulianOverflowNotice) {
  for (int year : {1899, 2079, 9999}) {
    con->Clear(0x07, '.');
    const auto before = Snapshot();
    const int beeps = con->beeps();
    bool looked = false;
    ShowWhileLooking(year, [&] {
      looked = true;
      EXPECT_NE(con->RowText(10).find("[Julian-Overflow]"), std::string::npos) << con->RowUtf8(10);
      const std::string row12 = con->RowText(12), row13 = con->RowText(13);
      const size_t a = row12.find("Feiertage werden nur von 1900 bis 2078 angezeigt.");
      const size_t b = row13.find("Weiter mit `ner Taste");
      ASSERT_NE(a, std::string::npos) << con->Dump();
      ASSERT_NE(b, std::string::npos) << con->Dump();
      // find gives a 0-based index into the row text, while console columns start at 1, hence the
      // +1.
      EXPECT_EQ(con->AttrAt(int(a) + 1, 12), kAccent);
      EXPECT_EQ(con->AttrAt(int(b) + 1, 13), kDialog);
      EXPECT_EQ(con->RowText(3).find("Feiertage in"), std::string::npos);
      EXPECT_EQ(con->beeps(), beeps + 1);
    });
    ASSERT_TRUE(looked) << year;
    EXPECT_EQ(Snapshot(), before) << year;
  }
}

class TodayInfoTest : public caltest::CalendarTest {
 protected:
  // Row 5 from column 15 holds the title, and rows 7 to 10 from column 17 hold the four facts.
  // Labels are in the accent colour up to column 36, and values start at column 37 in the dialog
  // colour.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    PlainKey('x', [&] {
      rows.push_back(Trim(con->Text(15, 5, 51)));
      for (int r = 2; r <= 5; ++r) rows.push_back(Trim(con->Text(17, 5 + r, 48)));
      EXPECT_EQ(con->AttrAt(17, 7), kAccent);
      EXPECT_EQ(con->AttrAt(37, 7), kDialog);
      EXPECT_EQ(con->AttrAt(36, 10), kAccent);
      EXPECT_EQ(con->AttrAt(37, 10), kDialog);
    });
    calendar::ShowTodayInfo();
    return rows;
  }
};

TEST_F(TodayInfoTest, GermanFactsOfToday) {
  SetToday(2001, 6, 21);
  const auto before = con->ReadBlock(1, 1, 80, 23);
  const auto rows = Shown();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[0].find("[Info für heute]"_cp), std::string::npos);
  // 31 + 28 + 31 + 30 + 31 days before June, plus 21, gives 172.
  EXPECT_EQ(rows[1], "Tage seit 1.1.2001: 172");
  EXPECT_EQ(rows[2], "Jahreszeit        : Sommer");
  EXPECT_EQ(rows[3], "Sternzeichen      : Zwilling (22.5.-21.6.)");
  EXPECT_EQ(rows[4], "Schaltjahr        : Nein");
  EXPECT_EQ(con->ReadBlock(1, 1, 80, 23), before);
}

TEST_F(TodayInfoTest, EnglishLabelsAreOneLongerAndTheValuesStayAtColumn22) {
  tui::SetLanguage(tui::Language::English);
  SetToday(2004, 2, 29);
  const auto rows = Shown();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[0].find("[Info for today]"), std::string::npos);
  // 2004 is a leap year, so 31 + 29 = 60. The longer English label drops the blank before the
  // value, which keeps the value at window column 22 (screen column 37).
  EXPECT_EQ(rows[1], "Days since 1.1.2004:60");
  EXPECT_EQ(rows[2], "Jahreszeit         :Winter");
  EXPECT_EQ(rows[3], "Sternzeichen       :Fisch (20.2.-20.3.)");
  EXPECT_EQ(rows[4], "Leapyear           :Yes");
}

}  // namespace
