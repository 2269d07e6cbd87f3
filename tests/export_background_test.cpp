// The background export: one job at a time on its own thread, on a copy of
// the list; the busy window and the read-only refusal.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "core/run_flags.h"
#include "export/background_export.h"
#include "export_screen_fixture.h"
#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;

// Each test starts with a list of two addresses, Adam and Bauer, in slots 1 and 2. TearDown waits
// for the job thread before the base fixture tears down, so a job still running cannot leave
// core::ExportDone false for the next test, where a start would meet the busy window.
class Background : public exporttest::ExportScreenTest {
 protected:
  void SetUp() override {
    ExportScreenTest::SetUp();
    exporttest::FillList(*list, {{.Name = "Adam"}, {.Name = "Bauer"}});
  }
  void TearDown() override {
    WaitIdle();
    ExportScreenTest::TearDown();
  }
  // Waits for the job thread to have ended (bounded; no sleeping on time).
  static bool WaitIdle() {
    // The wait is bounded at 30 seconds and yields instead of sleeping; false on timeout lets
    // ASSERT_TRUE fail rather than hang the run.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!core::ExportDone) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::yield();
    }
    return true;
  }
};

// The job blocks on `go` until the main thread has renamed, removed and recounted the list; it
// still sees two names and the header text, so what it received was taken at start and not read
// from the live list.
TEST_F(Background, JobRunsOnACopyWhileTheListChanges) {
  std::promise<void> listChanged;
  std::shared_future<void> go = listChanged.get_future().share();
  std::string seen;
  int count = 0;
  std::thread::id jobThread;
  exports::StartBackgroundExport(*list, [&, go](const exports::ListCopy& copy) {
    go.wait();
    jobThread = std::this_thread::get_id();
    count = int(copy.addresses.size());
    for (const store::AddressRecord& r : copy.addresses) seen += r.Name.get() + ";";
    seen += copy.header.Name.get().substr(0, 16);
  });
  // The job is held on `go`, so the export still counts as running here.
  EXPECT_FALSE(core::ExportDone);
  // The main thread goes on and changes the list.
  list->Slot(1).Name.set("Zorro");
  list->Slots[2].reset();
  list->AddressCount = 1;
  // Released only after all three changes are made, so the job cannot have read the list before
  // them.
  listChanged.set_value();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(seen, "Adam;Bauer;PelkDatenVersion");
  EXPECT_NE(jobThread, std::this_thread::get_id());
  EXPECT_EQ(tui::WindowDepth(), 0);
}

// The first job is held until `release`; every further start meanwhile opens the busy window,
// which waits for a key and, with no key queued, throws ScriptExhausted.
TEST_F(Background, SecondStartWhileOneRunsShowsTheBusyWindow) {
  std::promise<void> release;
  std::shared_future<void> go = release.get_future().share();
  std::atomic<int> runs{0};
  exports::StartBackgroundExport(*list, [&, go](const exports::ListCopy&) {
    go.wait();
    ++runs;
  });
  ASSERT_FALSE(core::ExportDone);
  EXPECT_THROW(exports::StartBackgroundExport(*list, [&](const exports::ListCopy&) { runs += 100; }),
               platform::ScriptExhausted);
  EXPECT_EQ(con->CharAt(17, 7), '\xC9');
  EXPECT_EQ(con->CharAt(63, 14), '\xBC');
  EXPECT_EQ(con->Text(32, 7, 16), "[Export - M\x94\x94p!]");
  EXPECT_NE(con->RowText(9).find("Wie jetzt? Du k\x94nntest wenigstens warten"), std::string::npos);
  EXPECT_NE(con->RowText(10).find("bis ich fertig bin, oder?"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("Weiter mit 'ner Taste"), std::string::npos);
  // The throw left the window open; closing it keeps the next window check at depth 0.
  tui::CloseAllWindows();

  // A key closes it, and nothing was started.
  con->Type(" ");
  exports::StartBackgroundExport(*list, [&](const exports::ListCopy&) { runs += 100; });
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(con->PendingScript(), 0u);

  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::StartBackgroundExport(*list, [&](const exports::ListCopy&) { runs += 100; }),
               platform::ScriptExhausted);
  EXPECT_EQ(con->Text(33, 7, 15), "[Export twice?]");
  EXPECT_NE(con->RowText(9).find("Ey dude! Don't make me nervous."), std::string::npos);
  EXPECT_NE(con->RowText(10).find("Wait till I've finished!"), std::string::npos);
  tui::CloseAllWindows();

  release.set_value();
  ASSERT_TRUE(WaitIdle());
  // 1 means only the held job ran; each refused job would have added 100.
  EXPECT_EQ(runs, 1);
  // Done: the next one starts.
  exports::StartBackgroundExport(*list, [&](const exports::ListCopy&) { runs += 10; });
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(runs, 11);
}

TEST_F(Background, ReadOnlyRunRefuses) {
  list->ReadOnlyMode = true;
  bool ran = false;
  EXPECT_THROW(exports::StartBackgroundExport(*list, [&](const exports::ListCopy&) { ran = true; }),
               platform::ScriptExhausted);
  EXPECT_NE(con->Dump().find("[Read-Only, remeber?]"), std::string::npos);
  // The refusal starts no job, so ExportDone stays true and the job is not run.
  EXPECT_TRUE(core::ExportDone);
  EXPECT_FALSE(ran);
}

// The job throws, yet ExportDone is set again; otherwise the next start would open the busy window
// and throw for want of a key.
TEST_F(Background, AJobThatThrowsStillEnds) {
  exports::StartBackgroundExport(*list, [](const exports::ListCopy&) { throw std::runtime_error("disk"); });
  ASSERT_TRUE(WaitIdle());
  bool ran = false;
  exports::StartBackgroundExport(*list, [&](const exports::ListCopy&) { ran = true; });
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(ran);
}

}  // namespace
