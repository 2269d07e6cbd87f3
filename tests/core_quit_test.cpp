// The orderly quit: it waits for a running export (keys pressed meanwhile
// are discarded), writes the data file only when it changed, logs the end,
// clears AbnormalEnd and deletes the journal.
#include <gtest/gtest.h>

#include <thread>

#include "core/quit.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "support/screen_list_fixture.h"

using namespace platform::literals;

namespace {

class QuitTest : public screentest::ListScreenTest {};

TEST_F(QuitTest, WaitsForTheExportAndDiscardsKeys) {
  SetList({{"Adam"}, {"Berta"}});
  core::ExportDone = false;
  core::AbnormalEnd = true;
  con->Type("abc");
  // The export ends after half a second of (fake) time.
  std::thread exporter([] {
    platform::SleepMs(500);
    core::ExportDone = true;
    if (platform::FakeClock* fake = platform::TheFakeClock()) fake->BackgroundDone();
  });
  core::QuitProgram(list);
  exporter.join();
  EXPECT_TRUE(core::ExportDone.load());
  EXPECT_GE(platform::NowMs(), 500);
  EXPECT_EQ(con->PendingScript(), 0u);  // the typed keys were dropped
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_FALSE(core::AbnormalEnd.load());
  // The "[Export]" window is closed again and nothing was changed: no file.
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_FALSE(platform::FileExists(list.DataFileName));
  EXPECT_NE(LogText().find("\xC0 Pelk 1.80 beendet\r\n"), std::string::npos);
}

TEST_F(QuitTest, WritesTheChangedListAndDeletesTheJournal) {
  SetList({{"Adam"}, {"Berta"}});
  list.DataModified = true;
  ASSERT_TRUE(platform::AppendToFile(store::JournalPath(list), std::string(464, '\0')));
  core::QuitProgram(list);
  EXPECT_EQ(platform::FileSize(list.DataFileName).value_or(0), 3u * 464u);
  EXPECT_FALSE(platform::FileExists(store::JournalPath(list)));
  EXPECT_EQ(list.AddressCount, 0);  // released
  EXPECT_FALSE(core::AbnormalEnd.load());
}

TEST_F(QuitTest, ReadOnlyRunKeepsTheJournalOfTheOtherCopy) {
  SetList({{"Adam"}});
  list.ReadOnlyMode = true;
  ASSERT_TRUE(platform::AppendToFile(store::JournalPath(list), std::string(464, '\0')));
  core::QuitProgram(list);
  EXPECT_TRUE(platform::FileExists(store::JournalPath(list)));
  EXPECT_FALSE(platform::FileExists(list.DataFileName));
}

TEST_F(QuitTest, WithoutLogActionsNoLogIsWritten) {
  SetList({{"Adam"}});
  core::LogOn = false;
  core::QuitProgram(list);
  EXPECT_FALSE(platform::FileExists(dir + "Pelk.LOG"));
}

}  // namespace
