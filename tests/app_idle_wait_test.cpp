// The idle main screen sleeps in one wait for a key whose deadline is the
// next idle duty (the quick search's timeout); the backup thread's end wakes
// it for its notice. Counted on the virtual console with the fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/main_loop.h"
#include "core/backup_ui.h"
#include "core/config.h"
#include "core/run_flags.h"
#include "platform/key_codes.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "screen/navigation.h"
#include "store/backup.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"

namespace {

using testcolors::kDialog;
using testcolors::kScreen;

// Records every wait: when it began and its deadline.
class WaitSpy : public platform::VirtualConsole {
 public:
  struct Wait {
    int64_t at, deadline;
  };
  std::vector<Wait> waits;
  std::function<void()> onFirstWait;
  bool WaitForKey(int64_t deadlineMs) override {
    waits.push_back({platform::NowMs(), deadlineMs});
    if (onFirstWait) std::exchange(onFirstWait, nullptr)();
    return VirtualConsole::WaitForKey(deadlineMs);
  }
};

class IdleWait : public screentest::ListScreenTest {
 protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    auto owned = std::make_unique<WaitSpy>();
    spy = owned.get();
    con = spy;
    platform::SetConsole(std::move(owned));
    tui::InitScreen();
    core::TheConfig().SCREENSAVER = 0;  // one duty at a time, unless a test wants both
  }
  void TearDown() override {
    store::JoinBackupThread();
    store::TheBackupStatus.directoryMissing = false;
    store::TheBackupStatus.writeError = 0;
    core::BackupDone = true;
    ListScreenTest::TearDown();
  }
  void Run() {
    store::SetOwnAddress(list.Slot(1), true);  // no reminder in the way
    screen::ComputeAllGroupStats(list);
    screen::DrawAddressWindow();
    app::RunMainLoop(list);
  }
  void Typ(char c) {
    con->Key(uint8_t(c));
    con->Pause(1);
  }
  WaitSpy* spy = nullptr;
};

TEST_F(IdleWait, TheSearchTimeoutIsTheDeadlineAndNothingPolls) {
  SetList({{"Adam"}, {"Mai"}});
  Typ('m');
  con->Pause(8000);
  con->Extended(keys::kF10);
  const int64_t start = platform::NowMs();
  Run();
  // Three waits in all: for "m"; for the next key until the search times out
  // (5 s after "m"); for F10 without a deadline.
  ASSERT_EQ(spy->waits.size(), 3u);
  EXPECT_EQ(spy->waits[0].at, start);
  EXPECT_EQ(spy->waits[0].deadline, platform::kNoDeadline);
  const int64_t afterM = spy->waits[1].at;
  EXPECT_EQ(spy->waits[1].deadline, afterM + screen::kSearchTimeoutMs + 1);
  EXPECT_EQ(spy->waits[2].at, afterM + screen::kSearchTimeoutMs + 1);
  EXPECT_EQ(spy->waits[2].deadline, platform::kNoDeadline);
  EXPECT_EQ(platform::NowMs(), afterM + 1 + 8000);
  // The timeout cleared the search and its highlight.
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_TRUE(screen::QuickSearch().SearchText.empty());
  EXPECT_EQ(con->Text(15, 6, 3), "Mai");
  EXPECT_EQ(con->AttrAt(15, 6), kScreen);
}

TEST_F(IdleWait, AKeyBeforeTheDeadlineContinuesTheSearchAndMovesTheDeadline) {
  SetList({{"Adam"}, {"Mai"}, {"Maus"}});
  Typ('m');
  con->Pause(4900);
  Typ('a');
  Typ('u');
  con->Pause(4999);
  con->Extended(keys::kF10);
  Run();
  ASSERT_EQ(spy->waits.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spy->waits[i].deadline, spy->waits[i].at + screen::kSearchTimeoutMs + 1);
  }
  EXPECT_EQ(spy->waits[2].at - spy->waits[1].at, 4900 + 1);
  // F10 came within the time: "mau" was still the search when it came.
  EXPECT_EQ(list.CurrentIndex, 3);
  EXPECT_EQ(con->Text(15, 6, 4), "MAUs");
  EXPECT_EQ(con->AttrAt(17, 6), kDialog);
}

TEST_F(IdleWait, TheEarliestDutyGivesTheDeadline) {
  core::TheConfig().SCREENSAVER = 60;
  SetList({{"Adam"}, {"Mai"}});
  Typ('m');
  con->Extended(keys::kF10);
  Run();
  ASSERT_EQ(spy->waits.size(), 2u);
  // Nothing searched: the screen saver; searching: the search's timeout.
  EXPECT_EQ(spy->waits[0].deadline, spy->waits[0].at + 60 * 1000 + 1);
  EXPECT_EQ(spy->waits[1].deadline, spy->waits[1].at + screen::kSearchTimeoutMs + 1);
}

TEST_F(IdleWait, TheEndOfTheBackupThreadWakesTheWaitForItsNotice) {
  SetList({{"Adam"}, {"Mai"}});
  core::TheConfig().BACKUPNUM = 3;
  core::TheConfig().BACKUPPFAD = dir + "gone/";
  // The backup starts once the loop sleeps: nothing is scripted and nothing
  // is due, so only the thread's wake-up can show its notice.
  spy->onFirstWait = [this] { core::StartBackup(list); };
  const int64_t start = platform::NowMs();
  EXPECT_THROW(Run(), platform::ScriptExhausted);  // the notice waits for a key
  EXPECT_EQ(spy->waits.size(), 1u);
  EXPECT_EQ(platform::NowMs(), start);
  EXPECT_EQ(con->Text(36, 6, 9), "[Hoppla!]");
  EXPECT_EQ(con->Text(25, 10, 30), "Kann diesen Pfad nicht finden!");
  EXPECT_EQ(con->AttrAt(25, 10), kDialog);
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_TRUE(core::BackupDone);
}

}  // namespace
