#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "calendar/calendar_clock.h"
#include "calendar/stardate.h"
#include "platform/clock.h"
#include "support/tui_screen_fixture.h"

namespace {

TEST(CalendarStardate, Texts) {
  struct Case {
    platform::LocalTime t;
    const char* text;
  } cases[] = {
      {{2001, 1, 1, 0, 0, 0, 0, 1}, "[-30]5965.00"},
      // One unit of the number is 17280 seconds, 4 h 48 min; the hundredths count within it.
      {{2001, 1, 1, 4, 48, 0, 0, 1}, "[-30]5966.00"},
      {{2001, 1, 1, 2, 24, 0, 0, 1}, "[-30]5965.50"},
      {{2001, 1, 1, 4, 47, 59, 0, 1}, "[-30]5965.99"},
      {{1970, 1, 1, 0, 0, 0, 0, 4}, "[-36]9350.00"},
      {{1975, 6, 1, 0, 0, 0, 0, 0}, "[-35]9235.00"},
      // Beyond the last day number the seconds still count on.
      {{2079, 1, 1, 0, 0, 0, 0, 0}, "[-16]8410.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(calendar::StardateText(c.t), c.text) << c.t.year << "-" << c.t.hour;
  EXPECT_EQ(calendar::SecondsSince1970({2001, 1, 1, 0, 0, 0, 0, 1}), 978307200);
  EXPECT_EQ(calendar::SecondsSince1970({2079, 1, 1, 0, 0, 1, 0, 0}), 3439756801);
}

class CalendarClockTest : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    tuitest::ScreenTest::SetUp();
    auto clock = std::make_unique<platform::FakeClock>(platform::LocalTime{2001, 1, 1, 0, 0, 0, 0, 1});
    fake = clock.get();
    platform::SetClock(std::move(clock));
    // Row 1 as the title clock leaves it, so that a write in the wrong place shows.
    con->WriteText(1, 1, std::string(80, '='), 0x4E);
  }
  void TearDown() override {
    calendar::StopCalendarClock();
    tuitest::ScreenTest::TearDown();
  }
  std::string Stardate() const { return con->Text(calendar::kStardateColumn, 1, calendar::kStardateWidth); }

  platform::FakeClock* fake = nullptr;
};

TEST_F(CalendarClockTest, WritesTheStardateOnRowOneUntilStopped) {
  calendar::StartCalendarClock();
  ASSERT_TRUE(calendar::CalendarClockRunning());
  EXPECT_EQ(Stardate(), "[-30]5965.00");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(con->AttrAt(59 + i, 1), tui::Color(tui::kCounterColor)) << i;
  // Nothing beside its twelve cells.
  EXPECT_EQ(con->Text(1, 1, 58), std::string(58, '='));
  EXPECT_EQ(con->Text(71, 1, 10), std::string(10, '='));

  // The next tick after 2 h 24 min shows the new hundredths.
  fake->SetLocal(platform::LocalTime{2001, 1, 1, 2, 24, 0, 0, 1});
  fake->Advance(99);
  EXPECT_EQ(Stardate(), "[-30]5965.00");
  fake->Advance(1);
  EXPECT_EQ(Stardate(), "[-30]5965.50");

  // Stopping needs no tick of the clock: the thread leaves its sleep at once,
  // blanks its cells in the screen colour and ends.
  const int64_t before = fake->MonotonicMs();
  calendar::StopCalendarClock();
  EXPECT_FALSE(calendar::CalendarClockRunning());
  EXPECT_EQ(fake->MonotonicMs(), before);
  EXPECT_EQ(Stardate(), std::string(12, ' '));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(con->AttrAt(59 + i, 1), tui::Color(tui::kScreenColor)) << i;
  EXPECT_EQ(con->Text(1, 1, 58), std::string(58, '='));

  // Later time passes without a thread writing.
  fake->SetLocal(platform::LocalTime{2001, 1, 1, 4, 48, 0, 0, 1});
  fake->Advance(500);
  EXPECT_EQ(Stardate(), std::string(12, ' '));
}

TEST_F(CalendarClockTest, KeepsTheColoursItStartedWith) {
  calendar::StartCalendarClock();
  // A colour change on the main thread while it runs is not the thread's business.
  std::array<uint8_t, 8> other = tui::kDefaultColors;
  other[6] = 0x70;
  other[0] = 0x17;
  tui::ApplyColors(other);
  fake->SetLocal(platform::LocalTime{2001, 1, 1, 4, 48, 0, 0, 1});
  fake->Advance(100);
  EXPECT_EQ(Stardate(), "[-30]5966.00");
  EXPECT_EQ(con->AttrAt(59, 1), tui::kDefaultColors[6]);
  calendar::StopCalendarClock();
  EXPECT_EQ(con->AttrAt(59, 1), tui::kDefaultColors[0]);
}

// On the real clock too: the first text is there when the start returns, and
// the stop does not wait for the end of the thread's 100 ms sleep.
TEST_F(CalendarClockTest, RealClockStopsWithinOneTick) {
  platform::SetClock(nullptr);  // the real clock
  calendar::StartCalendarClock();
  const std::string shown = Stardate();
  const auto start = std::chrono::steady_clock::now();
  calendar::StopCalendarClock();
  // Generous against a loaded machine, but short of the tick it must not wait for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  EXPECT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown.substr(0, 2), "[-");
  EXPECT_EQ(shown[9], '.');
  EXPECT_FALSE(calendar::CalendarClockRunning());
  EXPECT_EQ(Stardate(), std::string(12, ' '));
}

}  // namespace
