// The wait for a key with a deadline on the virtual console and the fake
// clock: it moves the clock to the deadline or to the next scripted key,
// whichever comes first, and a wake-up from another thread ends it early.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/virtual_console.h"

namespace platform {
namespace {

class KeyWait : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<VirtualConsole>(80, 25);
    con = owned.get();
    SetConsole(std::move(owned));
    SetClock(std::make_unique<FakeClock>());
    start = NowMs();
  }
  void TearDown() override {
    SetClock(nullptr);
    SetConsole(nullptr);
  }
  int64_t Elapsed() const { return NowMs() - start; }

  VirtualConsole* con = nullptr;
  int64_t start = 0;
};

TEST_F(KeyWait, DeadlineOrScriptedKeyWhicheverComesFirst) {
  struct Case {
    const char* what;
    int pause;         // before the key; -1: no key scripted
    int64_t deadline;  // from the start; kNoDeadline: none
    bool key;
    int64_t elapsed;
  };
  const Case cases[] = {
      {"nothing scripted, the deadline comes", -1, 700, false, 700},
      {"the key comes before the deadline", 300, 700, true, 300},
      {"the key after the deadline waits", 900, 700, false, 700},
      {"a key at once, the deadline far", 0, 60000, true, 0},
      {"no deadline: until the key", 45000, kNoDeadline, true, 45000},
      {"a deadline already past", 300, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start = NowMs();
    if (c.pause >= 0) {
      if (c.pause > 0) con->Pause(c.pause);
      con->Key('k');
    }
    const int64_t deadline = c.deadline == kNoDeadline ? kNoDeadline : start + c.deadline;
    EXPECT_EQ(con->WaitForKey(deadline), c.key);
    EXPECT_EQ(Elapsed(), c.elapsed);
    // The key is still there for ReadKey, and the time goes on to it.
    if (c.pause >= 0) {
      EXPECT_EQ(con->ReadKey(), 'k');
    }
    EXPECT_EQ(con->PendingScript(), 0u);
  }
}

TEST_F(KeyWait, AWakeUpBeforeTheWaitIsKeptForIt) {
  con->Pause(5000);
  con->Key('k');
  WakeKeyWait();
  WakeKeyWait();
  EXPECT_FALSE(con->WaitForKey(NowMs() + 1000));
  EXPECT_EQ(Elapsed(), 0) << "the wake-up ends the wait before the clock moves";
  // Both wake-ups were taken by the one wait.
  EXPECT_TRUE(con->WaitForKey(kNoDeadline));
  EXPECT_EQ(Elapsed(), 5000);
}

TEST_F(KeyWait, ABackgroundThreadWakesTheWaitWithNothingScripted) {
  // Nothing scripted and no deadline: only the wake-up can end the wait.
  std::thread other([] { WakeKeyWait(); });
  EXPECT_FALSE(con->WaitForKey(kNoDeadline));
  other.join();
  EXPECT_EQ(Elapsed(), 0);
}

TEST_F(KeyWait, AThreadOnTheFakeClockWakesTheWaitDuringAPause) {
  // Like the backup thread that ends while the user reads the screen: its
  // news comes before the key that follows the pause.
  con->Pause(60000);
  con->Key('k');
  std::thread other([] {
    SleepMs(100);
    WakeKeyWait();
  });
  while (TheFakeClock()->Sleepers() == 0) std::this_thread::yield();
  EXPECT_FALSE(con->WaitForKey(kNoDeadline));
  other.join();
  EXPECT_TRUE(con->WaitForKey(kNoDeadline));
  EXPECT_EQ(con->ReadKey(), 'k');
}

TEST_F(KeyWait, ALeftOverWakeUpDoesNotReachTheNextConsole) {
  WakeKeyWait();
  auto owned = std::make_unique<VirtualConsole>(80, 25);
  VirtualConsole* next = owned.get();
  SetConsole(std::move(owned));
  con = next;
  EXPECT_FALSE(con->WaitForKey(NowMs() + 250));
  EXPECT_EQ(Elapsed(), 250);
}

}  // namespace
}  // namespace platform
