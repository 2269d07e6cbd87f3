// The backup thread as the program runs it: no thread for BACKUPNUM 0, the
// copy of the list taken at the start, the notices the main thread shows for
// the thread, and the wait at the quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/backup_ui.h"
#include "core/config.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"
#include "store/backup.h"
#include "store/journal.h"
#include "support/default_colors.h"
#include "support/tui_screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using store::AddressRecord;

using testcolors::kDialog, testcolors::kAccent;

class BackupUi : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    char tmpl[] = "/tmp/pelk_backupui_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    platform::SetProgramDir(dir_);
    platform::SetProgramDir(dir_);
    core::TheConfig() = core::DefaultConfig();
    core::TheConfig().BACKUPPFAD = dir_ + "BACKUP/";
    fs::create_directory(dir_ + "BACKUP");
    store::ResetList(list);
    list.DataFileName = dir_ + "Pelk.DAT";
    list.Slots[0] = std::make_unique<AddressRecord>(store::HeaderRecord());
    for (const char* name : {"Abel", "Meier"}) {
      AddressRecord r;
      r.Name.assign_clean(name);
      ++list.AddressCount;
      list.Slots[static_cast<size_t>(list.AddressCount)] = std::make_unique<AddressRecord>(r);
    }
    store::TheBackupStatus.directoryMissing = false;
    store::TheBackupStatus.writeError = 0;
    core::BackupDone = false;
  }
  void TearDown() override {
    store::JoinBackupThread();
    store::ResetList(list);
    platform::SetProgramDir("");
    fs::remove_all(dir_);
    ScreenTest::TearDown();
  }
  std::string dir_;
  store::AddressList list;
};

TEST_F(BackupUi, BackupNumZeroStartsNoThreadAndIsDoneAtOnce) {
  core::TheConfig().BACKUPNUM = 0;
  core::StartBackup(list);
  EXPECT_TRUE(core::BackupDone);
  store::JoinBackupThread();
  EXPECT_TRUE(fs::is_empty(dir_ + "BACKUP"));
}

TEST_F(BackupUi, ThreadWritesTheDataFileAsItWasAtItsStart) {
  // The data file as read: the header, then Abel and Meier.
  std::string file;
  for (int32_t i = 0; i <= list.AddressCount; ++i)
    file.append(reinterpret_cast<const char*>(&list.Slot(i)), store::kRecordSize);
  ASSERT_TRUE(platform::ReplaceFileAtomically(list.DataFileName, file));
  core::TheConfig().BACKUPNUM = 3;
  core::StartBackup(list);
  // The user goes on working while the thread writes, and saves.
  list.Slot(1).Name.assign_clean("Changed");
  list.Slots[static_cast<size_t>(list.AddressCount)].reset();
  --list.AddressCount;
  ASSERT_TRUE(platform::ReplaceFileAtomically(list.DataFileName, "saved"));
  core::WaitForBackup();
  EXPECT_TRUE(core::BackupDone);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ + "BACKUP/Pelk.001", bytes));
  ASSERT_EQ(bytes.size(), 3 * store::kRecordSize);
  EXPECT_EQ(bytes.substr(464, 5), std::string("\x04" "Abel"));
  EXPECT_EQ(bytes.substr(928, 6), std::string("\x05" "Meier"));
}

TEST_F(BackupUi, BackupsBesideTheProgramLeaveItsFilesAlone) {
  // Everything in one directory, and the configuration named by /C: elsewhere:
  // the program's own Pelk.CFG is still not a backup.
  core::TheConfig().BACKUPNUM = 1;
  core::TheConfig().BACKUPPFAD = dir_;
  core::ConfigFileName = dir_ + "BACKUP/other.cfg";
  const char* live[] = {"Pelk.DAT", "Pelk.$$$", "Pelk.CFG", "Pelk.LOG", "Pelk.DAT.lock"};
  for (const char* f : live) ASSERT_TRUE(platform::ReplaceFileAtomically(dir_ + f, f));
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir_ + "Pelk.001", "old backup"));
  core::StartBackup(list);
  store::JoinBackupThread();
  for (const char* f : live) {
    std::string s;
    EXPECT_TRUE(platform::ReadWholeFile(dir_ + f, s)) << f;
    EXPECT_EQ(s, f);
  }
  std::string s;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ + "Pelk.001", s));
  EXPECT_EQ(s, "Pelk.DAT");  // the oldest (only) one replaced by the new copy of the data file
  EXPECT_FALSE(fs::exists(dir_ + "Pelk.002"));
}

TEST_F(BackupUi, TheProgramsOwnDataFileAndJournalSurviveARunOnAnotherDataFile) {
  // /D: names a data file elsewhere with the same name; the backups go to the
  // program directory, where the default data file and its journal lie.
  fs::create_directory(dir_ + "other");
  list.DataFileName = dir_ + "other/Pelk.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(list.DataFileName, "the other data"));
  core::TheConfig().BACKUPNUM = 1;
  core::TheConfig().BACKUPPFAD = dir_;
  const char* live[] = {"Pelk.DAT", "Pelk.$$$"};
  for (const char* f : live) ASSERT_TRUE(platform::ReplaceFileAtomically(dir_ + f, f));
  core::StartBackup(list);
  store::JoinBackupThread();
  for (const char* f : live) {
    std::string s;
    EXPECT_TRUE(platform::ReadWholeFile(dir_ + f, s)) << f;
    EXPECT_EQ(s, f);
  }
  std::string s;
  ASSERT_TRUE(platform::ReadWholeFile(dir_ + "Pelk.001", s));
  EXPECT_EQ(s, "the other data");
  EXPECT_FALSE(fs::exists(dir_ + "Pelk.002"));
}

TEST_F(BackupUi, MissingDirectoryIsShownByTheMainThreadOnce) {
  core::TheConfig().BACKUPNUM = 3;
  core::TheConfig().BACKUPPFAD = dir_ + "gone/";
  core::StartBackup(list);
  store::JoinBackupThread();
  EXPECT_TRUE(core::BackupDone);
  EXPECT_EQ(con->beeps(), 0);  // the thread shows nothing itself
  FillPattern();
  auto before = Snapshot();
  EXPECT_THROW(core::PollBackupNotices(), platform::ScriptExhausted);
  // Window (10, 6) to (70, 17).
  EXPECT_EQ(con->Text(36, 6, 9), "[Hoppla!]");
  std::string line = "BackUpPfad = " + dir_ + "gone/";
  int col = 11 + 29 - int(line.size()) / 2;
  EXPECT_EQ(con->Text(col, 8, int(line.size())), line);
  EXPECT_EQ(con->Text(25, 10, 30), "Kann diesen Pfad nicht finden!");
  EXPECT_EQ(con->Text(15, 12, 50), "Um die BackUp Funktion zu nutzen, muß ein gültiger"_cp);
  EXPECT_EQ(con->Text(22, 13, 36), "Pfad in »Pelk.CFG« angegeben werden."_cp);
  EXPECT_EQ(con->AttrAt(22, 13), kDialog);
  EXPECT_EQ(con->Text(30, 15, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(30, 15), kAccent);
  EXPECT_EQ(con->beeps(), 1);
  tui::CloseAllWindows();
  EXPECT_EQ(Snapshot(), before);
  core::PollBackupNotices();  // shown once only
}

TEST_F(BackupUi, MissingDirectoryInEnglish) {
  tui::SetLanguage(tui::Language::English);
  store::TheBackupStatus.directoryMissing = true;
  con->Type("x");
  FillPattern();
  auto before = Snapshot();
  core::PollBackupNotices();
  EXPECT_EQ(Snapshot(), before);
  store::TheBackupStatus.directoryMissing = true;
  EXPECT_THROW(core::PollBackupNotices(), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(33, 10, 15), "Path not found!");
  EXPECT_EQ(con->Text(17, 12, 47), "You must give an existing path in »Pelk.CFG« to"_cp);
  EXPECT_EQ(con->Text(24, 13, 32), "use the backup function of Pelk.");
  EXPECT_EQ(con->Text(28, 15, 25), "Press any key to continue");
}

TEST_F(BackupUi, WriteErrorOfTheThreadEndsTheProgramOnTheMainThread) {
  store::TheBackupStatus.writeError = platform::kErrorDiskFull;
  try {
    core::PollBackupNotices();
    FAIL() << "no runtime error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, platform::kErrorDiskFull);
  }
  EXPECT_NO_THROW(core::PollBackupNotices());
}

TEST_F(BackupUi, QuitWaitsInAWindowAndDropsTheKeysTypedMeanwhile) {
  struct Case {
    tui::Language language;
    const char* text;  // row 9, columns 18 to 62
  };
  const Case cases[] = {
      {tui::Language::German, "  BackUp noch nicht beendet! Bitte warten.   "},
      {tui::Language::English, "   Still writing backup file! Please wait.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tui::SetLanguage(c.language);
    core::BackupDone = false;
    const int beeps = con->beeps();
    const int64_t start = platform::NowMs();
    FillPattern();
    auto before = Snapshot();
    con->Type("abc");
    std::string seen, title;
    std::thread fake([&] {
      platform::SleepMs(50);  // wakes when the waiting main thread has moved the fake clock
      seen = con->Text(18, 9, 45);
      title = con->Text(33, 7, 14);
      core::BackupDone = true;
    });
    core::WaitForBackup();
    fake.join();
    // Window (17, 7) to (63, 11).
    EXPECT_EQ(title, "[Daten BackUp]");
    EXPECT_EQ(seen, c.text);
    EXPECT_EQ(con->beeps(), beeps + 1);
    EXPECT_EQ(con->PendingScript(), 0u);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_GE(platform::NowMs() - start, 50);
  }
}

TEST_F(BackupUi, AWriteErrorOfTheBackupDoesNotStopTheQuitFromSavingTheData) {
  // The data file matters more than the backup: the quit goes on to write it.
  store::TheBackupStatus.writeError = platform::kErrorDiskFull;
  core::BackupDone = true;
  EXPECT_NO_THROW(core::WaitForBackup());
  EXPECT_EQ(con->beeps(), 0);
}

}  // namespace
