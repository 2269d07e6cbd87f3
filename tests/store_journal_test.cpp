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

#include "platform/files.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"
#include "store/deleted_file.h"
#include "platform/program_dir.h"
#include "store/journal.h"

namespace {

namespace fs = std::filesystem;
using store::AddressRecord;

AddressRecord Person(std::string_view name, std::string_view first) {
  AddressRecord r;
  r.Name.assign_clean(name);
  r.Vorname.assign_clean(first);
  r.Ort.assign_clean("Bonn");
  store::SetGruppen(r, 0x5);
  return r;
}

std::string Bytes(const AddressRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

std::string ReadAll(const std::string& path) {
  std::string s;
  EXPECT_TRUE(platform::ReadWholeFile(path, s));
  return s;
}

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
  EXPECT_EQ(bytes.substr(0, 464), Bytes(Person("Meier", "Hans")));  // no header, no separator
  auto records = store::JournalRecords(bytes);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name.get(), "Meier");
  EXPECT_EQ(records[1].Vorname.get(), "Eva");
  EXPECT_EQ(store::GetGruppen(records[1]), 0x5u);
}

TEST_F(SideFiles, TornRecordOfACrashIsCutBeforeTheNextAppendAndIgnoredWhenRead) {
  std::string torn = Bytes(Person("Meier", "Hans")) + Bytes(Person("Kurz", "Karl")).substr(0, 100);
  ASSERT_TRUE(platform::ReplaceFileAtomically(store::JournalPath(list), torn));
  EXPECT_EQ(store::JournalRecords(torn).size(), 1u);
  store::AppendJournal(list, Person("Abel", "Eva"));
  std::string bytes = ReadAll(store::JournalPath(list));
  ASSERT_EQ(bytes.size(), 2 * store::kRecordSize);
  auto records = store::JournalRecords(bytes);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Name.get(), "Abel");
}

TEST_F(SideFiles, ReadRecordsAreNormalisedAndHeadersSkipped) {
  AddressRecord bad = Person("X", "Y");
  bad.Land.len = 200;  // longer than the capacity of 3
  bad.Name.data[20] = 'Z';  // garbage behind the text
  std::string bytes = Bytes(store::HeaderRecord()) + Bytes(bad);
  auto records = store::JournalRecords(bytes);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Land.len, 3);
  EXPECT_EQ(records[0].Name.data[20], 0);
  EXPECT_TRUE(store::JournalRecords("").empty());
}

TEST_F(SideFiles, DeleteJournalRemovesItAndAMissingOneIsNoError) {
  store::AppendJournal(list, Person("Meier", "Hans"));
  ::chmod(store::JournalPath(list).c_str(), 0444);  // read-only attribute left by someone
  store::DeleteJournal(list);
  EXPECT_FALSE(platform::FileExists(store::JournalPath(list)));
  EXPECT_NO_THROW(store::DeleteJournal(list));
}

TEST_F(SideFiles, ReadOnlyModeNeitherWritesNorDeletesTheOtherCopysJournal) {
  store::AppendJournal(list, Person("Meier", "Hans"));
  list.ReadOnlyMode = true;
  store::AppendJournal(list, Person("Abel", "Eva"));
  store::DeleteJournal(list);
  EXPECT_EQ(ReadAll(store::JournalPath(list)).size(), store::kRecordSize);
}

TEST_F(SideFiles, AppendThatCannotOpenTheFileEndsWithARuntimeError) {
  // A directory in the journal's place cannot be opened for writing, even by root.
  ASSERT_TRUE(fs::create_directory(store::JournalPath(list)));
  try {
    store::AppendJournal(list, Person("Meier", "Hans"));
    FAIL() << "no runtime error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, platform::DosErrorFromErrno(EISDIR, true));
    EXPECT_NE(e.code, 0);
  }
}

TEST_F(SideFiles, DeletedAddressesOnlyGrowAndKeepTheFilesPermissions) {
  store::KeepDeletedAddress(Person("Meier", "Hans"));
  ASSERT_EQ(::chmod(store::DeletedFilePath().c_str(), 0444), 0);
  store::KeepDeletedAddress(Person("Abel", "Eva"));
  std::string bytes = ReadAll(store::DeletedFilePath());
  ASSERT_EQ(bytes.size(), 2 * store::kRecordSize);
  EXPECT_EQ(bytes.substr(464), Bytes(Person("Abel", "Eva")));
  struct stat st {};
  ASSERT_EQ(::stat(store::DeletedFilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_FALSE(platform::FileExists(store::JournalPath(list)));  // separate files
}

}  // namespace
