// The journal and the file of deleted addresses: appends of whole records,
// a torn record from a crash, read-only mode, failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include <functional>
#include <vector>

#include "platform/files.h"
#include "platform/side_files.h"
#include "support/as_unprivileged.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"
#include "store/deleted_file.h"
#include "platform/program_dir.h"
#include "store/journal.h"

namespace {

namespace fs = std::filesystem;
using store::AddressRecord;

// Person builds a record with a name, first name, Ort Bonn and group bits 0x5, so tests can
// compare whole records.
AddressRecord Person(std::string_view name, std::string_view first) {
  AddressRecord r;
  r.Name.assign_clean(name);
  r.Vorname.assign_clean(first);
  r.Ort.assign_clean("Bonn");
  store::SetGruppen(r, 0x5);
  return r;
}

// Bytes gives the raw memory image of a record, the form in which the journal files hold it.
std::string Bytes(const AddressRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

std::string ReadAll(const std::string& path) {
  std::string s;
  EXPECT_TRUE(platform::ReadWholeFile(path, s));
  return s;
}

// Each test gets a fresh directory set as the program directory, so side files land there;
// read-only mode is cleared before and after.
class SideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelk_journal_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    platform::SetProgramDir(dir_);
    list.ReadOnlyMode = false;
  }
  void TearDown() override {
    list.ReadOnlyMode = false;
    platform::SetProgramDir("");
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
  }
  std::string dir_;
  store::AddressList list;
};

TEST_F(SideFiles, JournalOfTheDefaultDataFileLivesInTheSideFileDirectory) {
  // With no data file name, or with Pelk.DAT in the program directory, the journal is Pelk.$$$ in
  // that directory.
  list.DataFileName.clear();
  EXPECT_EQ(store::JournalPath(list), dir_ + "/Pelk.$$$");
  list.DataFileName = dir_ + "/Pelk.DAT";
  EXPECT_EQ(store::JournalPath(list), dir_ + "/Pelk.$$$");
  EXPECT_EQ(store::DeletedFilePath(), dir_ + "/DELETE.DAT");
  // The same file under another spelling of its path.
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir_ + "/Pelk.DAT", ""));
  list.DataFileName = dir_ + "/./Pelk.DAT";
  EXPECT_EQ(store::JournalPath(list), dir_ + "/Pelk.$$$");
  list.DataFileName.clear();
}

TEST_F(SideFiles, AnotherDataFileHasAJournalOfItsOwnBesideIt) {
  list.DataFileName = "/data/privat/Adressen.DAT";
  // Any other data file gets a journal named after it with .$$$ appended, in its own directory.
  EXPECT_EQ(store::JournalPath(list), "/data/privat/Adressen.DAT.$$$");
  list.DataFileName = dir_ + "/sub/Pelk.DAT";
  EXPECT_EQ(store::JournalPath(list), dir_ + "/sub/Pelk.DAT.$$$");
  EXPECT_EQ(store::DeletedFilePath(), dir_ + "/DELETE.DAT");  // deleted addresses stay together
  list.DataFileName.clear();
}

TEST_F(SideFiles, AppendsWholeRecordsInOrderAndReadsThemBack) {
  EXPECT_FALSE(store::JournalExists(list));
  store::AppendJournal(list, Person("Meier", "Hans"));
  store::AppendJournal(list, Person("Abel", "Eva"));
  EXPECT_TRUE(store::JournalExists(list));
  std::string bytes = ReadAll(store::JournalPath(list));
  ASSERT_EQ(bytes.size(), 2 * store::kRecordSize);
  // The first 464 bytes are one record image starting at offset 0: the file is nothing but records
  // back to back.
  EXPECT_EQ(bytes.substr(0, 464), Bytes(Person("Meier", "Hans")));  // no header, no separator
  auto records = store::JournalRecords(bytes);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name.get(), "Meier");
  EXPECT_EQ(records[1].Vorname.get(), "Eva");
  EXPECT_EQ(store::GetGruppen(records[1]), 0x5u);
}

TEST_F(SideFiles, TornRecordOfACrashIsCutBeforeTheNextAppendAndIgnoredWhenRead) {
  // One whole record followed by the first 100 bytes of a second, as a crash during an append
  // would leave.
  std::string torn = Bytes(Person("Meier", "Hans")) + Bytes(Person("Kurz", "Karl")).substr(0, 100);
  ASSERT_TRUE(platform::ReplaceFileAtomically(store::JournalPath(list), torn));
  // The partial tail is not returned as a record.
  EXPECT_EQ(store::JournalRecords(torn).size(), 1u);
  store::AppendJournal(list, Person("Abel", "Eva"));
  std::string bytes = ReadAll(store::JournalPath(list));
  // After the next append the file holds exactly two records, so the 100 torn bytes were cut
  // before writing.
  ASSERT_EQ(bytes.size(), 2 * store::kRecordSize);
  auto records = store::JournalRecords(bytes);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Name.get(), "Abel");
}

TEST_F(SideFiles, ReadRecordsAreNormalisedAndHeadersSkipped) {
  AddressRecord bad = Person("X", "Y");
  // Land's length field claims 200 though its capacity is 3; reading clamps it to 3.
  bad.Land.len = 200;  // longer than the capacity of 3
  // A byte after the end of Name's text must come back as zero.
  bad.Name.data[20] = 'Z';  // garbage behind the text
  // The header record in front is skipped, so only one record is returned.
  std::string bytes = Bytes(store::HeaderRecord()) + Bytes(bad);
  auto records = store::JournalRecords(bytes);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Land.len, 3);
  EXPECT_EQ(records[0].Name.data[20], 0);
  // Empty input gives no records.
  EXPECT_TRUE(store::JournalRecords("").empty());
}

TEST_F(SideFiles, DeleteJournalRemovesItAndAMissingOneIsNoError) {
  store::AppendJournal(list, Person("Meier", "Hans"));
  ::chmod(store::JournalPath(list).c_str(), 0444);  // read-only attribute left by someone
  // A read-only journal is still removed, and deleting one that no longer exists does not throw.
  store::DeleteJournal(list);
  EXPECT_FALSE(platform::FileExists(store::JournalPath(list)));
  EXPECT_NO_THROW(store::DeleteJournal(list));
}

TEST_F(SideFiles, ReadOnlyModeNeitherWritesNorDeletesTheOtherCopysJournal) {
  store::AppendJournal(list, Person("Meier", "Hans"));
  list.ReadOnlyMode = true;
  store::AppendJournal(list, Person("Abel", "Eva"));
  store::DeleteJournal(list);
  // In read-only mode both the append and the delete do nothing: the file keeps its single first
  // record.
  EXPECT_EQ(ReadAll(store::JournalPath(list)).size(), store::kRecordSize);
}

TEST_F(SideFiles, AppendThatCannotOpenTheFileEndsWithARuntimeError) {
  // A directory in the journal's place cannot be opened for writing, even by root.
  ASSERT_TRUE(fs::create_directory(store::JournalPath(list)));
  try {
    store::AppendJournal(list, Person("Meier", "Hans"));
    FAIL() << "no runtime error";
  } catch (const platform::RuntimeError& e) {
    // The code is DosErrorFromErrno's number for EISDIR while writing, and must not be zero.
    EXPECT_EQ(e.code, platform::DosErrorFromErrno(EISDIR, true));
    EXPECT_NE(e.code, 0);
  }
}

TEST_F(SideFiles, DeletedAddressesOnlyGrowAndKeepTheFilesPermissions) {
  store::KeepDeletedAddress(Person("Meier", "Hans"));
  // Even with DELETE.DAT at 0444, the next keep appends to it and leaves its mode as it was.
  ASSERT_EQ(::chmod(store::DeletedFilePath().c_str(), 0444), 0);
  store::KeepDeletedAddress(Person("Abel", "Eva"));
  std::string bytes = ReadAll(store::DeletedFilePath());
  ASSERT_EQ(bytes.size(), 2 * store::kRecordSize);
  // The second record follows the first at offset 464.
  EXPECT_EQ(bytes.substr(464), Bytes(Person("Abel", "Eva")));
  struct stat st {};
  ASSERT_EQ(::stat(store::DeletedFilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // Keeping a deleted address creates no journal.
  EXPECT_FALSE(platform::FileExists(store::JournalPath(list)));  // separate files
}

TEST_F(SideFiles, LinksPlantedAtTheSideFileNamesAreNeitherFollowedNorChanged) {
  const std::string victim = dir_ + "/victim";
  { std::ofstream(victim, std::ios::binary) << "precious"; }
  ::chmod(victim.c_str(), 0644);
  struct Case {
    std::string path;
    std::function<void()> append;
  };
  // Each case pairs a side file path with the call that appends to it.
  const Case cases[] = {
      {store::JournalPath(list), [&] { store::AppendJournal(list, Person("Meier", "Hans")); }},
      {store::DeletedFilePath(), [&] { store::KeepDeletedAddress(Person("Meier", "Hans")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Three things are planted at the path in turn: a link to an existing file, a link to a name
    // that does not exist, and a FIFO.
    for (const std::string& target : {victim, dir_ + "/made-by-link", std::string("fifo")}) {
      // Whatever the previous round left at the path is removed first.
      fs::remove(c.path);
      if (target == "fifo") {
        ASSERT_EQ(::mkfifo(c.path.c_str(), 0666), 0);
      } else {
        fs::create_symlink(target, c.path);
      }
      // The planted name goes; the record lands in a file of our own.
      EXPECT_NO_THROW(c.append());
      // symlink_status does not follow links, so this checks that the name itself is now a regular
      // file holding one record.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.path)));
      EXPECT_EQ(fs::file_size(c.path), store::kRecordSize);
      // A dangling link must not lead to a file being created at its target.
      EXPECT_FALSE(fs::exists(dir_ + "/made-by-link"));
    }
    // After both side files were tried, the linked file keeps its contents and its mode.
    EXPECT_EQ(ReadAll(victim), "precious");
    struct stat st {};
    ASSERT_EQ(::stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
  }
  // Deleting the journal removes a link, never what it names.
  fs::remove(store::JournalPath(list));
  fs::create_symlink(victim, store::JournalPath(list));
  store::DeleteJournal(list);
  EXPECT_FALSE(fs::exists(fs::symlink_status(store::JournalPath(list))));
  EXPECT_EQ(ReadAll(victim), "precious");
}

TEST_F(SideFiles, JournalAndDeletedAddressesOfAPrivateDataFileArePrivate) {
  // A umask of 022 alone would give new files 0644, so 0600 below must follow from the data file
  // being private.
  const mode_t mask = ::umask(022);
  const std::string data = dir_ + "/Pelk.DAT";
  { std::ofstream(data, std::ios::binary) << "x"; }
  ::chmod(data.c_str(), 0400);  // 0600, write-protected between runs
  // The data file is set both for the run and in the list before either side file is written.
  platform::SetRunDataFile(data);
  list.DataFileName = data;
  store::AppendJournal(list, Person("Meier", "Hans"));
  store::KeepDeletedAddress(Person("Abel", "Eva"));
  ::umask(mask);
  platform::SetRunDataFile("");
  for (const std::string& path : {store::JournalPath(list), store::DeletedFilePath()}) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
  }
  list.DataFileName.clear();
}

TEST_F(SideFiles, APrivateJournalIsLeftAloneByTheSharedOnesDeletion) {
  store::AppendJournal(list, Person("Meier", "Hans"));
  const std::string shared = store::JournalPath(list);
  // With a private journal on, the path is the shared name with this process's pid appended.
  store::UsePrivateJournal(true);
  const std::string own = store::JournalPath(list);
  EXPECT_EQ(own, shared + "." + std::to_string(::getpid()));
  store::AppendJournal(list, Person("Abel", "Eva"));
  store::UsePrivateJournal(false);
  // With private mode off, the delete removes the shared journal only; the private one keeps its
  // record.
  store::DeleteJournal(list);  // the lock holder's save
  EXPECT_FALSE(fs::exists(shared));
  EXPECT_EQ(ReadAll(own).size(), store::kRecordSize);
  // While its writer runs it is nobody else's; once it is gone it is left over.
  EXPECT_TRUE(store::LeftJournals(list).empty());
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  int status = 0;
  ::waitpid(gone, &status, 0);
  const std::string dead = shared + "." + std::to_string(gone);
  const std::string running = shared + ".1";
  // Renaming the private journal makes it look like one left by the ended process.
  fs::rename(own, dead);
  { std::ofstream(running, std::ios::binary) << Bytes(Person("Zander", "Udo")); }
  store::AppendJournal(list, Person("Meier", "Hans"));
  // The shared journal and the ended writer's one are listed, in that order; the one of pid 1 is
  // not.
  EXPECT_EQ(store::LeftJournals(list), (std::vector<std::string>{shared, dead}));
  store::UsePrivateJournal(true);
  // With private mode on, the shared journal is not reported, as it belongs to the lock holder.
  EXPECT_EQ(store::LeftJournals(list), (std::vector<std::string>{dead}));  // the shared one is the lock holder's
  store::UsePrivateJournal(false);
}

TEST_F(SideFiles, RecordsKeptInTheJournalOutliveTheWritesOfTheDataFile) {
  store::AppendJournal(list, Person("Meier", "Hans"));
  // KeepInJournal sets records that DeleteJournal writes back instead of removing the file.
  store::KeepInJournal({Person("Abel", "Eva"), Person("Zander", "Udo")});
  for (int write = 0; write < 2; ++write) {
    store::DeleteJournal(list);
    // Each delete leaves exactly the two kept records; Nina, appended in between, is gone again.
    auto records = store::JournalRecords(ReadAll(store::JournalPath(list)));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name.get(), "Abel");
    EXPECT_EQ(records[1].Name.get(), "Zander");
    store::AppendJournal(list, Person("Neu", "Nina"));
  }
  // With an empty keep list the delete removes the journal.
  store::KeepInJournal({});
  store::DeleteJournal(list);
  EXPECT_FALSE(store::JournalExists(list));
}

TEST_F(SideFiles, AJournalBesideADataFileInAWriteProtectedFolderGoesToTheStateFolder) {
  const std::string folder = dir_ + "/shared";
  const std::string state = dir_ + "/state";
  fs::create_directory(folder);
  fs::create_directory(state);
  const std::string data = folder + "/Adressen.DAT";
  { std::ofstream(data, std::ios::binary) << "x"; }
  ::chmod(dir_.c_str(), 0755);
  list.DataFileName = data;
  const bool ok = testsupport::AsUnprivileged({folder, state}, [&] {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    // Write-protecting the folder leaves no room for a journal beside the data file.
    if (::chmod(folder.c_str(), 0555) != 0) return false;
    store::AppendJournal(list, Person("Meier", "Hans"));
    std::string bytes;
    return store::JournalPath(list).find(state + "/pelk/") == 0 &&
           platform::ReadWholeFile(store::JournalPath(list), bytes) && bytes.size() == store::kRecordSize;
  });
  ::chmod(folder.c_str(), 0755);
  EXPECT_TRUE(ok);
  // No journal appeared beside the data file.
  EXPECT_FALSE(fs::exists(data + ".$$$"));
  size_t journals = 0;
  // Exactly one file is expected under state/pelk, its name carrying the data file's path with
  // slashes written as %2F.
  for (const auto& e : fs::directory_iterator(state + "/pelk")) {
    ++journals;
    EXPECT_NE(e.path().filename().string().find("%2Fshared%2FAdressen.DAT.$$$"), std::string::npos);
  }
  EXPECT_EQ(journals, 1u);
  list.DataFileName.clear();
}

}  // namespace
