#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/birthday_reminder.h"
#include "calendar/reminder_days.h"
#include "calendar_fixture.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "support/default_colors.h"

using namespace platform::literals;

namespace {

using testcolors::kScreen, testcolors::kEdit, testcolors::kDialog, testcolors::kAccent;

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

class ReminderTest : public caltest::CalendarTest {
 protected:
  std::string ShownName() const { return Trim(con->Text(15, 6, 30)); }

  // One reminder window as it stood while it waited for its key.
  struct Window {
    std::string name, text, keys;
  };
  // Queues `key` as the answer to the next window and records that window.
  void Answer(uint8_t key, bool extended = false) {
    auto look = [this] {
      windows.push_back(Window{ShownName(), Trim(con->Text(15, 20, 51)), Trim(con->Text(15, 21, 51))});
      // Frame from column 14, row 19 to column 66, row 22; text in the accent
      // colour, key line in the dialog colour.
      EXPECT_EQ(con->CharAt(14, 19), "╔"_cp[0]);
      EXPECT_EQ(con->CharAt(66, 22), "╝"_cp[0]);
      const std::string row20 = con->Text(15, 20, 51);
      EXPECT_EQ(con->AttrAt(15 + int(row20.find_first_not_of(' ')), 20), kAccent);
      EXPECT_EQ(con->AttrAt(15 + int(con->Text(15, 21, 51).find('E')), 21), kDialog);
      EXPECT_EQ(List().CurrentIndex, 1);
    };
    if (extended)
      ExtendedKey(key, look);
    else
      PlainKey(key, look);
  }

  std::vector<Window> windows;
};

TEST_F(ReminderTest, DistancesAcrossTheYearEndInLeapAndOtherYears) {
  struct Case {
    int y, m, d;
    const char* geboren;
    int tage;
    const char* text;  // nullptr: no window
  } cases[] = {
      {2001, 12, 30, "02.01.1970", 3, "Geburtstag in 3 Tagen"},
      {2004, 12, 30, "02.01.1970", 3, "Geburtstag in 2 Tagen"},
      {2004, 12, 30, "02.01.1970", 1, nullptr},
      {2001, 12, 31, "01.01.1970", 1, "Nicht vergessen! Morgen ist`s soweit"},
      {2004, 12, 31, "01.01.1970", 0, nullptr},  // "tomorrow", not today, in a leap year too
      {2004, 12, 31, "01.01.1970", 1, "Nicht vergessen! Morgen ist`s soweit"},
      {2001, 12, 28, "31.12.1970", 3, "Geburtstag in 3 Tagen"},
      {2001, 6, 10, "09.06.1970", 255, nullptr},  // yesterday: 364 days
      {2001, 6, 10, "10.06.1970", 0, "Heute gibt`s was zu feiern"},
      {2001, 6, 10, "12.06.1970", 2, "Geburtstag in 2 Tagen"},
      {2001, 6, 10, "13.06.1970", 2, nullptr},
      // 29 February counts as 28 February in common years.
      {2001, 2, 28, "29.02.1980", 0, "Heute gibt`s was zu feiern"},
      {2004, 2, 28, "29.02.1980", 0, nullptr},
      {2004, 2, 28, "29.02.1980", 1, "Nicht vergessen! Morgen ist`s soweit"},
      {2004, 2, 29, "29.02.1980", 0, "Heute gibt`s was zu feiern"},
      {2001, 3, 1, "29.02.1980", 255, nullptr},
      // No birthday that can be read, or none that exists.
      {2001, 6, 10, "", 255, nullptr},
      {2001, 6, 10, "ab.cd.1970", 255, nullptr},
      {2001, 6, 10, "1.6.1970", 255, nullptr},
      // Only the characters 1-2 and 4-5 count.
      {2001, 6, 10, "10-06-1970", 0, "Heute gibt`s was zu feiern"},
      {2001, 6, 10, "31.02.1970", 255, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d) + "." + std::to_string(c.m) + "." + std::to_string(c.y) + " / " + c.geboren +
                 " / TAGE=" + std::to_string(c.tage));
    SetToday(c.y, c.m, c.d);
    core::TheConfig().TAGE = c.tage;
    SetPeople({{"Anders", ""}, {"Berger", c.geboren}});
    windows.clear();
    ResetScript();
    Answer(' ');
    calendar::RemindBirthdays(List());
    if (c.text) {
      ASSERT_EQ(windows.size(), 1u);
      EXPECT_EQ(windows[0].name, "Berger");
      EXPECT_EQ(windows[0].text, c.text);
      EXPECT_EQ(windows[0].keys, "Esc = Abbruch, weiter mit `ner Taste");
      EXPECT_EQ(con->PendingScript(), 0u);
    } else {
      EXPECT_TRUE(windows.empty());
      // The key is still waiting: nothing was asked.
      EXPECT_EQ(con->PendingScript(), 2u);
    }
    ResetScript();
    // The window is gone, the address window shows what it showed, and the
    // current address is the one before.
    EXPECT_EQ(con->Text(15, 20, 51).find("Esc = Abbruch"), std::string::npos);
    EXPECT_EQ(List().CurrentIndex, 1);
  }
}

TEST_F(ReminderTest, TodayWaitsForAKeyWithoutBeepAndEscEndsTheWalk) {
  SetToday(2001, 6, 10);
  core::TheConfig().TAGE = 3;
  SetPeople({{"Anders", "10.06.1950"}, {"Berger", "10.06.1960"}, {"Conrad", "11.06.1960"}});
  Answer(keys::kEsc);
  calendar::RemindBirthdays(List());
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].name, "Anders");
  EXPECT_EQ(con->beeps(), 0);
  EXPECT_EQ(con->PendingScript(), 0u);
}

TEST_F(ReminderTest, LaterDaysBeepAndDropKeysTypedBeforeTheWindow) {
  SetToday(2001, 6, 10);
  core::TheConfig().TAGE = 3;
  SetPeople({{"Anders", "11.06.1950"}, {"Berger", "01.01.1960"}, {"Conrad", "13.06.1960"}, {"Dorn", "12.06.1960"}});
  // Esc typed before the first window appears is dropped by it; the walk
  // goes on with the key typed after, and an extended key counts as one.
  con->Key(keys::kEsc);
  pendingReads += 1;
  Answer('x');
  Answer(keys::kF1, true);
  Answer(keys::kEsc);
  calendar::RemindBirthdays(List());
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].name, "Anders");
  EXPECT_EQ(windows[0].text, "Nicht vergessen! Morgen ist`s soweit");
  EXPECT_EQ(windows[1].name, "Conrad");
  EXPECT_EQ(windows[1].text, "Geburtstag in 3 Tagen");
  EXPECT_EQ(windows[2].name, "Dorn");
  EXPECT_EQ(con->beeps(), 3);
  EXPECT_EQ(con->PendingScript(), 0u);

  // Without sound: no beep, the rest the same.
  tui::SetSoundOn(false);
  windows.clear();
  Answer(keys::kEsc);
  calendar::RemindBirthdays(List());
  EXPECT_EQ(windows.size(), 1u);
  EXPECT_EQ(con->beeps(), 3);
}

TEST_F(ReminderTest, AnExtendedKeyClosesALaterDaysWindowWhole) {
  SetToday(2001, 6, 10);
  core::TheConfig().TAGE = 3;
  // Today's window reads its key at once: a scan code left behind would close it.
  SetPeople({{"Anders", "12.06.1950"}, {"Berger", "10.06.1960"}});
  Answer(keys::kF1, true);
  Answer(' ');
  calendar::RemindBirthdays(List());
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[1].text, "Heute gibt`s was zu feiern");
  EXPECT_EQ(con->PendingScript(), 0u);
}

TEST_F(ReminderTest, ParseDays) {
  struct Case {
    const char* text;
    int days;  // -1: no number
  } cases[] = {
      {"3", 3}, {"0", 0}, {"255", 255}, {"256", 255}, {"300", 255}, {"999", 255}, {"-5", 0}, {"-0", 0},
      {"+7", 7}, {" 12", 12}, {"007", 7}, {"", -1}, {"abc", -1}, {"1a", -1}, {"-", -1}, {"1 2", -1},
      {"99999999999999999999", 255},
  };
  for (const Case& c : cases) {
    const auto n = calendar::ParseReminderDays(c.text);
    if (c.days < 0) {
      EXPECT_FALSE(n.has_value()) << c.text;
    } else {
      ASSERT_TRUE(n.has_value()) << c.text;
      EXPECT_EQ(*n, c.days) << c.text;
    }
  }
  EXPECT_EQ(calendar::ReminderDaysText(0), "keinen Tag");
  EXPECT_EQ(calendar::ReminderDaysText(1), "einen Tag");
  EXPECT_EQ(calendar::ReminderDaysText(2), "2 Tage");
  EXPECT_EQ(calendar::ReminderDaysText(255), "255 Tage");
}

class ReminderDaysTest : public ReminderTest {
 protected:
  // The Alt-T window while it waits for the next key of the field.
  struct Dialog {
    std::string title, line, prompt, field;
  };
  void LookAtDialog(std::vector<Dialog>& out) {
    hook->hooks[pendingReads] = [this, &out] {
      out.push_back(Dialog{Trim(con->Text(12, 9, 57)), Trim(con->Text(16, 11, 52)), con->Text(16, 13, 37),
                           con->Text(53, 13, 3)});
    };
  }
  void Type(const std::string& keys) {
    con->Pause(1);
    con->Type(keys);
    pendingReads += int(keys.size());
  }
};

TEST_F(ReminderDaysTest, TheWindowAndEscKeepTheValue) {
  SetToday(2001, 6, 10);
  core::TheConfig().TAGE = 3;
  SetPeople({{"Anders", "10.06.1950"}, {"Berger", "10.06.1960"}});
  std::vector<Dialog> seen;
  LookAtDialog(seen);
  Type("7");
  Type(std::string(1, char(keys::kEsc)));
  calendar::SetReminderDays(List());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].title.find("[Geburtstags Erinnerung]"), std::string::npos);
  EXPECT_EQ(seen[0].line, "Erinnerung erfolgt 3 Tage im Vorraus (TAGE=3)");
  EXPECT_EQ(seen[0].prompt, "Bitte neuen Wert für TAGE eingeben : "_cp);
  EXPECT_EQ(seen[0].field, "3  ");
  EXPECT_EQ(core::TheConfig().TAGE, 3);
  EXPECT_TRUE(windows.empty());
  // The window is closed, the main key bar drawn, the current address shown.
  EXPECT_EQ(con->RowText(9).find("Geburtstags"), std::string::npos);
  EXPECT_EQ(ShownName(), "Anders");
  EXPECT_EQ(List().CurrentIndex, 1);
  EXPECT_FALSE(con->CursorVisible());
}

TEST_F(ReminderDaysTest, ColoursOfTheWindow) {
  SetToday(2001, 6, 10);
  core::TheConfig().TAGE = 1;
  SetPeople({{"Anders", ""}});
  bool looked = false;
  hook->hooks[0] = [&] {
    looked = true;
    EXPECT_EQ(Trim(con->Text(16, 11, 52)), "Erinnerung erfolgt einen Tag im Vorraus (TAGE=1)");
    EXPECT_EQ(con->AttrAt(16, 11), kDialog);
    EXPECT_EQ(con->AttrAt(34, 11), kDialog);   // the blank after "erfolgt"
    EXPECT_EQ(con->AttrAt(35, 11), kAccent);   // "einen Tag"
    EXPECT_EQ(con->AttrAt(43, 11), kAccent);
    EXPECT_EQ(con->AttrAt(44, 11), kDialog);   // " im Vorraus"
    EXPECT_EQ(con->AttrAt(16, 13), kAccent);
    EXPECT_EQ(con->AttrAt(53, 13), kEdit);
    EXPECT_EQ(con->AttrAt(55, 13), kEdit);
    EXPECT_EQ(con->AttrAt(56, 13), kDialog);
    EXPECT_NE(con->RowText(24).find("Esc"), std::string::npos) << con->RowUtf8(24);
  };
  Type(std::string(1, char(keys::kEsc)));
  calendar::SetReminderDays(List());
  EXPECT_TRUE(looked);
}

TEST_F(ReminderDaysTest, ANewValueIsLimitedAndRunsTheReminder) {
  struct Case {
    const char* typed;
    int tage;
    size_t windows;  // of the reminder that follows
  } cases[] = {
      {"300", 255, 3}, {"-5", 0, 1}, {"0", 0, 1}, {"1", 1, 2}, {"2", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetToday(2001, 6, 10);
    core::TheConfig().TAGE = 3;
    SetPeople({{"Anders", "10.06.1950"}, {"Berger", "11.06.1960"}, {"Conrad", "12.06.1960"}});
    windows.clear();
    ResetScript();
    Type(std::string(c.typed) + "\r");
    for (size_t i = 0; i < c.windows; ++i) Answer(' ');
    calendar::SetReminderDays(List());
    EXPECT_EQ(core::TheConfig().TAGE, c.tage);
    EXPECT_EQ(windows.size(), c.windows);
    EXPECT_EQ(con->PendingScript(), 0u);
    EXPECT_EQ(ShownName(), "Anders");
    EXPECT_EQ(List().CurrentIndex, 1);
  }
}

TEST_F(ReminderDaysTest, NoNumberSoundsTheSystemBeepAndAsksAgain) {
  tui::SetSoundOn(false);  // the system beep sounds all the same
  SetToday(2001, 6, 10);
  core::TheConfig().TAGE = 3;
  SetPeople({{"Anders", ""}});
  std::vector<Dialog> seen;
  Type("abc\r");
  LookAtDialog(seen);
  Type("\r");  // the unchanged field: "3"
  calendar::SetReminderDays(List());
  EXPECT_EQ(con->beeps(), 1);
  ASSERT_EQ(seen.size(), 1u);
  // Asked again with the value as it was.
  EXPECT_EQ(seen[0].field, "3  ");
  EXPECT_EQ(seen[0].prompt, "Bitte neuen Wert für TAGE eingeben : "_cp);
  EXPECT_EQ(core::TheConfig().TAGE, 3);
  EXPECT_EQ(con->PendingScript(), 0u);
}

}  // namespace
