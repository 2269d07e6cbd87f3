// Rotation of the backups: renumbering by age, the cap at BACKUPNUM, the new
// copy, foreign names, leftovers of an interrupted run, and the live files
// that share the directory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/address_record.h"
#include "store/backup.h"

namespace {

namespace fs = std::filesystem;
using store::BackupOutcome;

store::AddressRecord Person(std::string_view name) {
  store::AddressRecord r;
  r.Name.assign_clean(name);
  return r;
}

class Rotation : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelk_backup_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = std::string(tmpl) + "/";
    backup_ = root_ + "BACKUP/";
    fs::create_directory(backup_);
    job_.dataFileName = root_ + "Pelk.DAT";
    job_.backupDir = backup_;
    // The data file as the program read it; the tests that put other
    // contents under its name replace it as a save does (by rename), which
    // leaves the copy to come as it was.
    ASSERT_TRUE(platform::ReplaceFileAtomically(job_.dataFileName, Records()));
    ASSERT_TRUE(store::OpenBackupSource(job_));
    store::TheBackupStatus.directoryMissing = false;
    store::TheBackupStatus.writeError = 0;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A file with the given contents, modified `age` seconds before the others.
  void Put(const std::string& path, const std::string& contents, int age) {
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, contents));
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1'600'000'000 - age;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  static std::string Records() {
    std::string bytes;
    for (const store::AddressRecord& r : {store::HeaderRecord(), Person("Meier"), Person("Abel")})
      bytes.append(reinterpret_cast<const char*>(&r), store::kRecordSize);
    return bytes;
  }
  static unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  // File name -> contents of every file in dir.
  static std::map<std::string, std::string> Listing(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      std::string s;
      platform::ReadWholeFile(e.path().string(), s);
      out[e.path().filename().string()] = s.size() == 3 * store::kRecordSize ? "new" : s;
    }
    return out;
  }
  BackupOutcome Run(int backupNum, int* number = nullptr) {
    job_.backupNum = backupNum;
    return store::BackupThread(job_, number);
  }

  std::string root_, backup_;
  store::BackupJob job_;
};

TEST_F(Rotation, EmptyDirectoryGetsNumber001HoldingHeaderAndAddresses) {
  int n = 0;
  ASSERT_EQ(Run(5, &n), BackupOutcome::Written);
  EXPECT_EQ(n, 1);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(backup_ + "Pelk.001", bytes));
  ASSERT_EQ(bytes.size(), 3 * store::kRecordSize);
  store::AddressRecord first;
  std::memcpy(&first, bytes.data(), store::kRecordSize);
  EXPECT_TRUE(store::IsHeader(first));
  EXPECT_EQ(bytes.substr(464, 1 + 5), std::string("\x05Meier"));
  EXPECT_EQ(Listing(backup_).size(), 1u);
}

TEST_F(Rotation, ThreeOldWithLimitThreeReplaceTheOldestAndRenumberByAge) {
  Put(backup_ + "Pelk.001", "oldest", 300);
  Put(backup_ + "Pelk.002", "newest", 100);
  Put(backup_ + "Pelk.003", "middle", 200);
  int n = 0;
  ASSERT_EQ(Run(3, &n), BackupOutcome::Written);
  EXPECT_EQ(n, 3);
  std::map<std::string, std::string> want = {{"Pelk.001", "newest"}, {"Pelk.002", "middle"}, {"Pelk.003", "new"}};
  EXPECT_EQ(Listing(backup_), want);

  // At the next start the copy just written is the newest: it becomes 001.
  ASSERT_EQ(Run(3, &n), BackupOutcome::Written);
  auto after = Listing(backup_);
  EXPECT_EQ(after.size(), 3u);
  EXPECT_EQ(after["Pelk.001"], "new");
  EXPECT_EQ(after["Pelk.002"], "newest");
  EXPECT_EQ(after["Pelk.003"], "new");
}

TEST_F(Rotation, FiveOldWithTheLimitLoweredToTwoKeepTheNewestAndReplaceTheOlderKept) {
  const char* contents[] = {"e5", "e4", "e3", "e2", "e1"};  // e1 newest
  for (int i = 0; i < 5; ++i) Put(backup_ + "Pelk.00" + std::to_string(i + 1), contents[i], 500 - 100 * i);
  int n = 0;
  ASSERT_EQ(Run(2, &n), BackupOutcome::Written);
  EXPECT_EQ(n, 2);
  std::map<std::string, std::string> want = {{"Pelk.001", "e1"}, {"Pelk.002", "new"}};
  EXPECT_EQ(Listing(backup_), want);
}

TEST_F(Rotation, ANonNumericExtensionIsTakenIntoTheRotation) {
  Put(backup_ + "Pelk.BAK", "bak", 100);
  Put(backup_ + "Pelk.001", "old", 200);
  Put(backup_ + "Other.001", "other", 50);
  Put(backup_ + "Pelk.DAT.orig", "two points", 10);
  ASSERT_EQ(Run(5), BackupOutcome::Written);
  std::map<std::string, std::string> want = {{"Pelk.001", "bak"},   {"Pelk.002", "old"},
                                             {"Pelk.003", "new"},   {"Other.001", "other"},
                                             {"Pelk.DAT.orig", "two points"}};
  EXPECT_EQ(Listing(backup_), want);
}

TEST_F(Rotation, BackupDirectoryHoldingTheLiveFilesLeavesThemUntouched) {
  // The live files are the newest "Pelk.*" files there: without care they
  // would be renumbered into backups or deleted as the oldest ones.
  job_.backupDir = root_;
  job_.liveFiles = {root_ + "Pelk.DAT", root_ + "Pelk.$$$", root_ + "Pelk.CFG", root_ + "Pelk.LOG",
                    root_ + "Pelk.DAT.lock", root_ + "DELETE.DAT"};
  Put(root_ + "Pelk.DAT", "data", 1);
  Put(root_ + "Pelk.$$$", "journal", 2);
  Put(root_ + "Pelk.CFG", "config", 3);
  Put(root_ + "Pelk.LOG", "log", 4);
  Put(root_ + "Pelk.DAT.lock", "", 5);
  Put(root_ + "Pelk.001", "b1", 100);
  Put(root_ + "Pelk.002", "b2", 200);
  Put(root_ + "Pelk.003", "b3", 300);
  ASSERT_EQ(Run(2), BackupOutcome::Written);
  std::map<std::string, std::string> want = {{"Pelk.DAT", "data"},   {"Pelk.$$$", "journal"}, {"Pelk.CFG", "config"},
                                             {"Pelk.LOG", "log"},    {"Pelk.DAT.lock", ""},   {"Pelk.001", "b1"},
                                             {"Pelk.002", "new"}};
  EXPECT_EQ(Listing(root_), want);
}

TEST_F(Rotation, ADataFileNamedLikeABackupKeepsItsNumber) {
  job_.dataFileName = backup_ + "Pelk.001";
  job_.liveFiles = {job_.dataFileName};
  Put(backup_ + "Pelk.001", "data", 1);
  Put(backup_ + "Pelk.002", "old", 100);
  int n = 0;
  ASSERT_EQ(Run(3, &n), BackupOutcome::Written);
  EXPECT_EQ(n, 3);
  std::map<std::string, std::string> want = {{"Pelk.001", "data"}, {"Pelk.002", "old"}, {"Pelk.003", "new"}};
  EXPECT_EQ(Listing(backup_), want);
}

TEST_F(Rotation, NamesTakenByADirectoryOrALinkAreSkipped) {
  // A copy written to a link would overwrite whatever the link points to.
  Put(root_ + "elsewhere.txt", "precious", 1);
  ASSERT_EQ(::symlink((root_ + "elsewhere.txt").c_str(), (backup_ + "Pelk.001").c_str()), 0);
  ASSERT_TRUE(fs::create_directory(backup_ + "Pelk.002"));
  int n = 0;
  ASSERT_EQ(Run(3, &n), BackupOutcome::Written);
  EXPECT_EQ(n, 3);
  std::string s;
  ASSERT_TRUE(platform::ReadWholeFile(root_ + "elsewhere.txt", s));
  EXPECT_EQ(s, "precious");
  EXPECT_TRUE(fs::is_symlink(backup_ + "Pelk.001"));
  EXPECT_TRUE(fs::is_directory(backup_ + "Pelk.002"));
  std::map<std::string, std::string> want = {{"Pelk.001", "precious"}, {"Pelk.003", "new"}};  // through the link
  EXPECT_EQ(Listing(backup_), want);

  // The next start renumbers around them as well.
  ASSERT_EQ(Run(3, &n), BackupOutcome::Written);
  EXPECT_EQ(n, 4);
  std::map<std::string, std::string> after = {{"Pelk.001", "precious"}, {"Pelk.003", "new"}, {"Pelk.004", "new"}};
  EXPECT_EQ(Listing(backup_), after);
  ASSERT_TRUE(platform::ReadWholeFile(root_ + "elsewhere.txt", s));
  EXPECT_EQ(s, "precious");
}

TEST_F(Rotation, TemporariesOfAnInterruptedRotationAreKeptAsBackups) {
  Put(backup_ + "BackUp$$.001", "t-new", 100);
  Put(backup_ + "BackUp$$.002", "t-old", 300);
  Put(backup_ + "Pelk.001", "mid", 200);
  ASSERT_EQ(Run(5), BackupOutcome::Written);
  std::map<std::string, std::string> want = {
      {"Pelk.001", "t-new"}, {"Pelk.002", "mid"}, {"Pelk.003", "t-old"}, {"Pelk.004", "new"}};
  EXPECT_EQ(Listing(backup_), want);
}

TEST_F(Rotation, MissingDirectoryIsReportedAndNothingWritten) {
  job_.backupDir = root_ + "nowhere/";
  EXPECT_EQ(Run(3), BackupOutcome::DirectoryMissing);
  EXPECT_TRUE(store::TheBackupStatus.directoryMissing);
  EXPECT_FALSE(fs::exists(root_ + "nowhere"));
}

TEST_F(Rotation, ThreadSetsTheDoneFlagAtItsEnd) {
  std::atomic<bool> done{true};
  job_.backupNum = 2;
  store::StartBackupThread(std::move(job_), &done);
  store::JoinBackupThread();
  EXPECT_TRUE(done);
  EXPECT_TRUE(fs::exists(backup_ + "Pelk.001"));
  EXPECT_EQ(store::BackupName("/x/y/Data.file.DAT", 7), "Data.file.007");
  EXPECT_EQ(store::BackupName("Pelk", 12), "Pelk.012");
}

}  // namespace

namespace {

TEST_F(Rotation, TheCopyIsTheDataFileAsOpenedEvenAfterASaveReplacedIt) {
  const std::string atStart = Records();
  // A save renames a new file over the data file while the thread waits.
  Put(root_ + "Pelk.DAT", "saved later", 1);
  int n = 0;
  ASSERT_EQ(Run(3, &n), BackupOutcome::Written);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(backup_ + "Pelk.001", bytes));
  EXPECT_EQ(bytes, atStart);
  // No temporary file is left beside it.
  EXPECT_EQ(Listing(backup_).size(), 1u);
}

TEST_F(Rotation, WithoutAnOpenedSourceTheDataFileIsCopiedByName) {
  job_.source.Reset();
  Put(root_ + "Pelk.DAT", std::string(5000, 'x') + "end", 1);
  ASSERT_EQ(Run(3), BackupOutcome::Written);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(backup_ + "Pelk.001", bytes));
  EXPECT_EQ(bytes, std::string(5000, 'x') + "end");

  // No data file, nothing to copy: no backup, and no error for the user.
  fs::remove(root_ + "Pelk.DAT");
  EXPECT_EQ(Run(3), BackupOutcome::NotCreated);
  EXPECT_EQ(store::TheBackupStatus.writeError.load(), 0);
}

TEST_F(Rotation, TheCopyTakesTheReadPermissionsOfTheDataFile) {
  // The data file's write bits are the program's read-only mark; whoever may
  // not read the data file may not read its copies either.
  struct Case {
    unsigned data, copy;
  };
  const Case cases[] = {{0600, 0600}, {0400, 0600}, {0444, 0644}, {0640, 0640}, {0604, 0604}, {0664, 0644}};
  const mode_t oldMask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    fs::remove_all(backup_);
    fs::create_directory(backup_);
    ASSERT_EQ(::chmod(job_.dataFileName.c_str(), c.data), 0);
    ASSERT_EQ(Run(3), BackupOutcome::Written);
    EXPECT_EQ(ModeOf(backup_ + "Pelk.001"), c.copy);
  }
  ::umask(oldMask);
}

TEST_F(Rotation, ACopyToAnotherFileSystemHasEveryByte) {
  // Between file systems copy_file_range may refuse; the copy reads and writes then.
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  char tmpl[] = "/dev/shm/pelk_backup_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string shm = std::string(tmpl) + "/";
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += std::to_string(i) + ",";
  ASSERT_TRUE(platform::ReplaceFileAtomically(shm + "Pelk.DAT", big));
  job_.dataFileName = shm + "Pelk.DAT";
  ASSERT_TRUE(store::OpenBackupSource(job_));
  ASSERT_EQ(Run(3), BackupOutcome::Written);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(backup_ + "Pelk.001", bytes));
  EXPECT_EQ(bytes, big);
  fs::remove_all(shm);
}

}  // namespace
