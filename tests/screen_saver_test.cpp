// The screen saver on the fake clock: the clock stops, a frame every 500
// milliseconds at a random place within the bounds and in one of seven
// colours, and the main screen is built again when a key waits (the key
// itself stays unread).
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/title_clock.h"
#include "platform/cp850.h"
#include "screen/main_screen.h"
#include "screen/screen_saver.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"

using namespace platform::literals;
using namespace testcolors;

namespace {

constexpr std::string_view kLine2 = "»Winners don't use M$ products«"_cp;

struct Frame {
  int64_t at;
  int x, y;
  uint8_t color;
};

class ScreenSaverTest : public screentest::ListScreenTest {
 protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    SetList({{"Adam", "Anna"}, {"Berta"}});
    list.CurrentIndex = 2;
    screen::BuildMainScreen(list);
    const std::thread::id main = std::this_thread::get_id();
    con->onFlush = [this, main] {
      // The title clock flushes from its own thread once the saver is over.
      if (std::this_thread::get_id() == main && core::ClockRunning() == false) Look();
    };
  }
  void TearDown() override {
    con->onFlush = nullptr;
    core::StopClock();
    ListScreenTest::TearDown();
  }
  // One look at the saver's screen: exactly the three texts, one below the
  // other, within the bounds.
  void Look() {
    const int cols = con->Cols(), rows = con->Rows();
    int fx = 0, fy = 0;
    for (int y = 1; y <= rows && fy == 0; ++y)
      for (int x = 1; x <= cols; ++x)
        if (con->CharAt(x, y) != ' ') {
          fy = y;
          break;
        }
    if (fy == 0) return;  // between two frames
    const std::string line2(kLine2);
    fx = int(con->RowText(fy + 1).find(line2)) + 1;
    ASSERT_GT(fx, 0) << con->Dump();
    EXPECT_EQ(con->Text(fx, fy, 22), "     --> Pelk 1.80 <--");
    EXPECT_EQ(con->Text(fx, fy + 2, 23), "     Screen Saver aktiv");
    const uint8_t c = con->AttrAt(fx, fy);
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 7);
    EXPECT_EQ(con->AttrAt(fx, fy + 1), c + 8);
    EXPECT_EQ(con->AttrAt(fx + 21, fy + 2), c);
    EXPECT_LE(fx, cols - 31);
    EXPECT_LE(fy, rows - 4);
    // Nothing else: the clock is stopped, every cell outside the three
    // lines is a blank in grey on black.
    for (int y = 1; y <= rows; ++y)
      for (int x = 1; x <= cols; ++x) {
        if (x >= fx && x < fx + 31 && y >= fy && y <= fy + 2) continue;
        ASSERT_EQ(con->CharAt(x, y), ' ') << x << "," << y;
        ASSERT_EQ(con->AttrAt(x, y), 0x07) << x << "," << y;
      }
    if (frames.empty() || frames.back().at != platform::NowMs()) frames.push_back(Frame{platform::NowMs(), fx, fy, c});
  }
  std::vector<Frame> frames;
};

TEST_F(ScreenSaverTest, FramesEveryHalfSecondUntilAKeyThenTheMainScreenAgain) {
  const int64_t start = platform::NowMs();
  con->Pause(2600);
  con->Key('x');
  screen::ScreenSaver(list);
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].at - start, int64_t(500 * i)) << i;
  // The key ended it without being read.
  EXPECT_EQ(platform::NowMs() - start, 2600);
  ASSERT_EQ(con->PendingScript(), 1u);
  // The main screen is back: background, address window with the current
  // address, main key bar, the clock running.
  EXPECT_TRUE(core::ClockRunning());
  EXPECT_EQ(uint8_t(con->CharAt(1, 2)), 0xB0);
  EXPECT_EQ(con->Text(15, 6, 5), "Berta");
  EXPECT_EQ(con->Text(64, 18, 9), "   2/   2");
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
  EXPECT_NE(con->RowText(1).find("Pelk 1.80 - Adressen Verwaltung"), std::string::npos);
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_EQ(con->ReadKey(), 'x');
}

TEST_F(ScreenSaverTest, PlacesAndColoursVaryAndStayWithinTheBounds) {
  con->Pause(200 * 500);
  con->Key('x');
  screen::ScreenSaver(list);
  ASSERT_EQ(frames.size(), 200u);
  std::set<int> xs, ys, colors;
  for (const Frame& f : frames) {
    xs.insert(f.x);
    ys.insert(f.y);
    colors.insert(f.color);
  }
  EXPECT_GT(xs.size(), 10u);
  EXPECT_GT(ys.size(), 5u);
  EXPECT_EQ(colors.size(), 7u);
  EXPECT_EQ(*xs.begin(), 1);  // the corners are reachable
  EXPECT_EQ(*xs.rbegin(), 80 - 31);
  EXPECT_EQ(*ys.rbegin(), 25 - 4);
}

TEST_F(ScreenSaverTest, AKeyWaitingAtTheStartEndsItAtOnce) {
  con->Key('x');
  screen::ScreenSaver(list);
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(core::ClockRunning());
  EXPECT_EQ(con->Text(15, 6, 5), "Berta");
  EXPECT_EQ(con->PendingScript(), 1u);
}

}  // namespace
