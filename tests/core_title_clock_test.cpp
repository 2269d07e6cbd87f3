// The title clock's thread: it writes with the colour, width and language of
// its start (the toolkit's state belongs to the main thread), RedrawClock
// takes them anew, it wakes at the start of each second only, and a stop
// ends its sleep at once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/title_clock.h"
#include "platform/clock.h"
#include "support/tui_screen_fixture.h"

namespace {

class TitleClock : public tuitest::ScreenTest {
 protected:
  void TearDown() override {
    core::StopClock();
    tuitest::ScreenTest::TearDown();
  }
  std::string Time() const { return con->Text(72, 1, 8); }
  std::string Date() const { return con->Text(2, 1, 22); }
  void Advance(int ms) { platform::TheFakeClock()->Advance(ms); }
};

TEST_F(TitleClock, TheThreadKeepsTheLookOfItsStartAndRedrawTakesTheNewOne) {
  // The fixture's clock starts on Thursday, 06.12.2001, 09:05:07.
  const uint8_t screen = tui::Color(tui::kScreenColor);
  core::StartClock();
  EXPECT_EQ(Time(), "09:05:07");
  EXPECT_EQ(Date(), "Donnerstag, 06.12.2001");
  EXPECT_EQ(con->AttrAt(72, 1), screen);

  // The main thread changes language and colours: the running thread goes on
  // as it started.
  tui::SetLanguage(tui::Language::English);
  std::array<uint8_t, 8> colours = tui::kDefaultColors;
  colours[0] = 0x4E;
  tui::ApplyColors(colours);
  Advance(1000);
  EXPECT_EQ(Time(), "09:05:08");
  EXPECT_EQ(Date(), "Donnerstag, 06.12.2001");
  EXPECT_EQ(con->AttrAt(72, 1), screen);

  // Row 1 drawn over, then RedrawClock: written at once, in the new look.
  con->WriteText(1, 1, std::string(80, ' '), 0x07);
  core::RedrawClock();
  EXPECT_EQ(Time(), "09:05:08");
  EXPECT_EQ(Date(), "Thursday, 06.12.2001  ");
  EXPECT_EQ(con->AttrAt(2, 1), 0x4E);
  EXPECT_EQ(con->AttrAt(79, 1), 0x4E);
  Advance(1000);
  EXPECT_EQ(Time(), "09:05:09");
  EXPECT_EQ(Date(), "Thursday, 06.12.2001  ");
  EXPECT_EQ(con->AttrAt(72, 1), 0x4E);
}

TEST_F(TitleClock, WakesAtTheStartOfEverySecond) {
  platform::LocalTime start;
  start.millisecond = 400;  // 09:05:07.400
  platform::SetClock(std::make_unique<platform::FakeClock>(start));
  core::StartClock();
  EXPECT_EQ(Time(), "09:05:07");
  Advance(599);
  EXPECT_EQ(Time(), "09:05:07");
  Advance(1);
  EXPECT_EQ(Time(), "09:05:08");
  Advance(999);
  EXPECT_EQ(Time(), "09:05:08");
  Advance(1);
  EXPECT_EQ(Time(), "09:05:09");
  // Asleep until the next second: the thread is the clock's only sleeper.
  EXPECT_EQ(platform::TheFakeClock()->Sleepers(), 1u);
}

TEST_F(TitleClock, RedrawWithoutARunningClockWritesNothing) {
  core::RedrawClock();
  EXPECT_EQ(con->RowText(1), std::string(80, ' '));
}

TEST_F(TitleClock, StopEndsTheSleepOfTheThreadAtOnce) {
  // On the real clock the thread sleeps up to a second; the stop must not
  // wait for that.
  platform::SetClock(nullptr);
  core::StartClock();
  EXPECT_NE(Time(), std::string(8, ' '));
  const auto t0 = std::chrono::steady_clock::now();
  core::StopClock();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));
  EXPECT_FALSE(core::ClockRunning());
}

}  // namespace
