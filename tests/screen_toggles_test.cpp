// The switches for beeps and the log with their notices and log lines, and
// "*" to the own address with the error box when there is none.
#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/cp850.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "screen/own_address_jump.h"
#include "screen/toggles.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"

using namespace platform::literals;
using namespace testcolors;

namespace {

// Fixture that records the notices during flushes, while the notice pauses on screen.
class TogglesTest : public screentest::ListScreenTest {
 protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    // What the notice shows while it pauses (window 20..60, 10..14); a
    // notice may flush more than once.
    con->onFlush = [this] {
      // A flush counts only while column 20, row 10 holds the byte the test takes as the notice
      // window's corner. Flushes of any other screen are ignored.
      if (uint8_t(con->CharAt(20, 10)) == 0xC9) {
        // Title row 10 and message row 12 are joined by "|", for example "[Toggle Sound]|Sounds
        // sind AUSgeschaltet.". A repeat of the last entry is dropped, so one notice that flushes
        // twice is recorded once.
        const std::string seen = Trim(con->Text(21, 10, 39)) + "|" + Trim(con->Text(21, 12, 39));
        if (notices.empty() || notices.back() != seen) notices.push_back(seen);
        EXPECT_EQ(uint8_t(con->CharAt(60, 14)), 0xBC);
        EXPECT_EQ(con->AttrAt(40, 12), kAccent);
      }
    };
  }
  // Strips blanks and the 0xCD byte from both ends. On an all-blank string the first erase empties
  // it, and npos + 1 wraps to 0 in the second, so the result is "".
  static std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(" \xCD"));
    s.erase(s.find_last_not_of(" \xCD") + 1);
    return s;
  }
  // Distinct consecutive notices in the order they appeared.
  std::vector<std::string> notices;
};

TEST_F(TogglesTest, SoundTwiceComesBackWithBothNotices) {
  ASSERT_TRUE(tui::SoundOn());
  const int64_t start = platform::NowMs();
  screen::ToggleSound();
  EXPECT_FALSE(tui::SoundOn());
  screen::ToggleSound();
  EXPECT_TRUE(tui::SoundOn());
  EXPECT_EQ(notices, (std::vector<std::string>{"[Toggle Sound]|Sounds sind AUSgeschaltet.",
                                               "[Toggle Sound]|Sounds sind EINgeschaltet."}));
  // Measured on the fake clock, so two notices advance it by exactly 2 × 600 ms.
  EXPECT_EQ(platform::NowMs() - start, 2 * 600);  // each shown for the message delay
  EXPECT_EQ(tui::WindowDepth(), 0);
  // notices keeps growing, so the English pair lands at indexes 2 and 3, after the two German
  // ones.
  tui::SetLanguage(tui::Language::English);
  screen::ToggleSound();
  screen::ToggleSound();
  EXPECT_EQ(notices[2], "[Toggle Sound]|Sounds are DISabled.");
  EXPECT_EQ(notices[3], "[Toggle Sound]|Sounds are ENabled.");
  // A beep after switching off is silent.
  screen::ToggleSound();
  tui::Beep();
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(TogglesTest, LogSwitchWritesItsClosingLineBeforeLoggingStops) {
  ASSERT_TRUE(core::LogOn.load());
  screen::ToggleLog();
  EXPECT_FALSE(core::LogOn.load());
  // Written while the log is off, so the text must not appear in the log read below.
  core::LogAction("│ nicht geschrieben"_cp);
  tui::SetLanguage(tui::Language::English);  // the texts are German only
  screen::ToggleLog();
  EXPECT_TRUE(core::LogOn.load());
  const std::string log = LogText();
  // The closing line must come before the opening line. This shows the "aus" line was written
  // before logging stopped.
  const size_t off = log.find("└ Schalte Log - File aus\r\n"_cp);
  const size_t on = log.find("┌ Schalte Log - File ein\r\n"_cp);
  ASSERT_NE(off, std::string::npos) << log;
  ASSERT_NE(on, std::string::npos) << log;
  EXPECT_LT(off, on);
  EXPECT_EQ(log.find("nicht geschrieben"), std::string::npos);
  EXPECT_EQ(notices, (std::vector<std::string>{"[Toggle Log - File]|Log-File ist AUSgeschaltet.",
                                               "[Toggle Log - File]|Log-File ist EINgeschaltet."}));
}

TEST_F(TogglesTest, StarGoesToTheOwnAddressWithoutABox) {
  SetList({{"Adam"}, {"Berta"}, {"Cesar"}});
  // Index 3 is also the last address, so the jump moves from slot 1 to slot 3.
  list.OwnAddressIndex = 3;
  screen::DrawAddressWindow();
  screen::ShowAddress(list, 1, kScreen);
  screen::GotoOwnAddress(list);
  EXPECT_EQ(list.CurrentIndex, 3);
  EXPECT_EQ(con->Text(15, 6, 5), "Cesar");
  // On the own address the counter shows "*" where other screens show "/", as in "   2/   2".
  EXPECT_EQ(con->Text(64, 18, 9), "   3*   3");
  EXPECT_EQ(con->beeps(), 0);
  // Already there: nothing is drawn again.
  con->WriteText(15, 6, "#", kScreen);
  screen::GotoOwnAddress(list);
  EXPECT_EQ(con->CharAt(15, 6), '#');
}

TEST_F(TogglesTest, NoOwnAddressBeepsAndShowsTheErrorBox) {
  SetList({{"Adam"}, {"Berta"}});
  screen::DrawAddressWindow();
  screen::ShowAddress(list, 1, kScreen);
  for (bool english : {false, true}) {
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    // The error box waits for a key and no key is queued, so the fake console throws
    // ScriptExhausted out of it.
    EXPECT_THROW(screen::GotoOwnAddress(list), platform::ScriptExhausted);
    EXPECT_NE(con->RowText(10).find("[Fehler]"), std::string::npos);
    EXPECT_EQ(uint8_t(con->CharAt(20, 10)), 0xC9);
    EXPECT_EQ(uint8_t(con->CharAt(60, 16)), 0xBC);
    EXPECT_NE(con->RowText(12).find(english ? "No own address marked!" : "Keine eigene Adresse markiert!"),
              std::string::npos);
    EXPECT_EQ(con->AttrAt(40, 12), kDialog);
    EXPECT_NE(con->RowText(14).find(tui::KeyPrompt()), std::string::npos);
    EXPECT_EQ(con->AttrAt(40, 14), kAccent);
    // Closes the box left open by the throw, so the second language starts from the same window
    // depth.
    tui::CloseWindow();
  }
  // One beep per language pass.
  EXPECT_EQ(con->beeps(), 2);
  // With sounds off the box stays silent; a key closes it.
  tui::SetSoundOn(false);
  // This key lets the box return. Its window stays open (depth 1), and the current address is not
  // moved.
  con->Key(' ');
  screen::NoOwnAddressError();
  EXPECT_EQ(con->beeps(), 2);
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(tui::WindowDepth(), 1);
}

}  // namespace
