// In-place rewrites and their redo files: a rewrite cut short is finished
// from the redo file, a torn redo file is dropped without touching the data
// file, and no link planted under the redo name is ever followed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/redo_file.h"
#include "platform/side_files.h"
#include "platform/unique_fd.h"

namespace fs = std::filesystem;

namespace {

class RedoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelk_redo_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    if (const char* x = std::getenv("XDG_STATE_HOME")) oldState_ = x;
    ::setenv("XDG_STATE_HOME", (dir_ + "state").c_str(), 1);
    path_ = dir_ + "Pelk.DAT";
    // A second name makes every save of the file a rewrite in place.
    ASSERT_TRUE(platform::ReplaceFileAtomically(path_, Old()));
    ASSERT_EQ(::link(path_.c_str(), (dir_ + "Adressen.DAT").c_str()), 0);
    redo_ = platform::RedoFilePath(path_, true);
    // Pins the redo location that the tests below read, write and plant links at.
    ASSERT_EQ(redo_, dir_ + "state/pelk/" + platform::FileNameOfPath(path_) + ".redo");
  }
  void TearDown() override {
    // Clears any cut left by a failing test so that later saves run to the end.
    platform::StopOverwriteAfterForTest(std::nullopt);
    if (oldState_) {
      ::setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    fs::remove_all(dir_);
  }
  static std::string Old() {
    std::string s;
    // 3000 bytes of the alphabet repeated, the data file's first contents.
    for (int i = 0; i < 3000; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  }
  std::string Read(const std::string& path) {
    std::string s;
    EXPECT_TRUE(platform::ReadWholeFile(path, s)) << path;
    return s;
  }
  struct stat Stat(const std::string& path) {
    struct stat st {};
    // Uses lstat, so a link planted at the redo name is reported as the link itself.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  }
  void WriteRaw(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // Created with mode 0600 and truncated, replacing whatever bytes were there. The write must
    // take all the bytes in one call.
    platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    ASSERT_TRUE(fd.Valid());
    ASSERT_EQ(::write(fd.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string dir_, path_, redo_;
  std::optional<std::string> oldState_;
};

}  // namespace

TEST_F(RedoFileTest, ARewriteKilledHalfWayIsFinishedFromTheRedoFile) {
  struct Case {
    const char* what;
    std::string contents;
    // Bytes of the new contents written before the rewrite is made to stop.
    size_t stopAfter;
    bool protectedFile;
  };
  std::string longer(5000, 'N');
  longer[4999] = 'Z';
  const std::vector<Case> cases = {
      {"longer, cut in the middle", longer, 1200, false},
      {"shorter, cut before it was cut to length", std::string(100, 's'), 100 - 1, false},
      {"cut before the first byte", std::string(2000, 'f'), 0, false},
      {"write-protected between runs", std::string(2500, 'p'), 700, true},
  };
  const ino_t ino = Stat(path_).st_ino;
  // The cases run in order on the same file. Each starts from the contents the previous case
  // finished, so the second case shrinks the 5000-byte file to 100 bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Read(path_);
    if (c.protectedFile) {
      ASSERT_TRUE(platform::SetReadOnly(path_));
    } else {
      ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    }
    const mode_t mode = Stat(path_).st_mode & 07777;

    // Makes ReplaceFileAtomically stop after c.stopAfter bytes, as a kill would, and report
    // failure.
    platform::StopOverwriteAfterForTest(c.stopAfter);
    EXPECT_FALSE(platform::ReplaceFileAtomically(path_, c.contents));
    platform::StopOverwriteAfterForTest(std::nullopt);

    // The file as the kill left it: new bytes up to the cut, old ones after.
    const std::string torn = Read(path_);
    // The file is as long as the larger of the old and new contents. With 3000 old bytes and 5000
    // new ones cut at 1200, it is 5000 bytes long: the first 1200 are new and bytes 1200 to 2999
    // are still old.
    ASSERT_EQ(torn.size(), std::max(before.size(), c.contents.size()));
    EXPECT_EQ(torn.substr(0, c.stopAfter), c.contents.substr(0, c.stopAfter));
    // When the cut lies beyond the old length, the length here is zero, so the two empty strings
    // compare equal.
    EXPECT_EQ(torn.substr(c.stopAfter, before.size() > c.stopAfter ? before.size() - c.stopAfter : 0),
              before.substr(std::min(c.stopAfter, before.size())));
    // The redo file is private and whole.
    ASSERT_TRUE(fs::exists(redo_));
    EXPECT_EQ(Stat(redo_).st_mode & 07777, 0600u);
    const std::string redoBytes = Read(redo_);
    const auto decoded = platform::DecodeRedo(redoBytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->contents, c.contents);

    EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::Finished);
    EXPECT_EQ(Read(path_), c.contents);
    // The second name sees the new contents too, because the rewrite stays in the same inode.
    EXPECT_EQ(Read(dir_ + "Adressen.DAT"), c.contents);
    EXPECT_FALSE(fs::exists(redo_));
    EXPECT_EQ(Stat(path_).st_ino, ino);
    // The inode and the permission bits survive, even in the read-only case.
    EXPECT_EQ(Stat(path_).st_mode & 07777, mode);
    // Nothing left to do the next time.
    EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::None);
  }
}

TEST_F(RedoFileTest, ACompleteRewriteRemovesItsRedoFile) {
  const std::string text(4000, 'w');
  platform::AtomicFile f;
  ASSERT_TRUE(f.Open(path_));
  ASSERT_TRUE(f.InPlace());
  ASSERT_TRUE(f.Write(text));
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(Read(path_), text);
  EXPECT_FALSE(fs::exists(redo_));
  EXPECT_TRUE(fs::is_empty(dir_ + "state/pelk"));
  EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::None);
}

TEST_F(RedoFileTest, TornOrForeignRedoFilesAreRemovedWithoutTouchingTheDataFile) {
  const struct stat data = Stat(path_);
  // A valid redo file for this very data file, which each case below alters.
  const std::string whole = platform::EncodeRedo("new contents", uint64_t(data.st_dev), uint64_t(data.st_ino));
  ASSERT_TRUE(platform::DecodeRedo(whole));
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;  // header, length and checksum right
  };
  // Each alteration changes one byte of the encoding, and the case names say which part it breaks.
  std::string badSum = whole;
  badSum.back() ^= 1;
  std::string badHeaderSum = whole;
  badHeaderSum[35] ^= 0x40;
  std::string badMagic = whole;
  badMagic[0] = 'p';
  std::string longerLength = whole;
  longerLength[8] = static_cast<char>(longerLength[8] + 1);
  std::string hugeLength = whole;
  hugeLength[15] = '\x7f';
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"short header", whole.substr(0, 20), false},
      {"header only", whole.substr(0, platform::kRedoHeaderSize), false},
      {"contents cut short", whole.substr(0, whole.size() - 3), false},
      {"bytes beyond the length", whole + "xx", false},
      {"length says more", longerLength, false},
      {"length beyond any data file", hugeLength, false},
      {"wrong checksum of the contents", badSum, false},
      {"wrong checksum in the header", badHeaderSum, false},
      {"wrong magic", badMagic, false},
      {"another file's inode",
       platform::EncodeRedo("new contents", uint64_t(data.st_dev), uint64_t(data.st_ino) + 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRaw(redo_, c.bytes);
    // Only the case with another inode decodes, and it is still discarded because it names another
    // file.
    EXPECT_EQ(platform::DecodeRedo(c.bytes).has_value(), c.whole);
    EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::Discarded);
    EXPECT_FALSE(fs::exists(redo_));
    EXPECT_EQ(Read(path_), Old());
    // The modification time must match to the nanosecond, so nothing was written to the data file.
    EXPECT_EQ(Stat(path_).st_mtim.tv_nsec, data.st_mtim.tv_nsec);
    EXPECT_EQ(Stat(path_).st_mtim.tv_sec, data.st_mtim.tv_sec);
  }
  // The whole one is taken.
  WriteRaw(redo_, whole);
  EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::Finished);
  EXPECT_EQ(Read(path_), "new contents");
}

TEST_F(RedoFileTest, DecodingGivesBackWhatWasEncoded) {
  // 70000 NUL bytes check that embedded zeros and a length above 65535 survive the round trip.
  for (const std::string& contents : {std::string(), std::string("x"), std::string(70000, '\0')}) {
    const std::string bytes = platform::EncodeRedo(contents, 0x0102030405060708ull, 42);
    // The encoding is a fixed-size header followed by the raw contents, with nothing added.
    EXPECT_EQ(bytes.size(), platform::kRedoHeaderSize + contents.size());
    EXPECT_EQ(bytes.substr(0, 8), "PELKREDO");
    const auto decoded = platform::DecodeRedo(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->contents, contents);
    EXPECT_EQ(decoded->dev, 0x0102030405060708ull);
    EXPECT_EQ(decoded->ino, 42u);
  }
}

TEST_F(RedoFileTest, AMissingDataFileKeepsItsRedoFileForLater) {
  const struct stat data = Stat(path_);
  WriteRaw(redo_, platform::EncodeRedo("later", uint64_t(data.st_dev), uint64_t(data.st_ino)));
  const std::string aside = dir_ + "aside.DAT";
  ASSERT_EQ(::rename(path_.c_str(), aside.c_str()), 0);
  // With nothing at the path, nothing is finished and the redo file is kept.
  EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::None);
  EXPECT_TRUE(fs::exists(redo_));
  ASSERT_EQ(::rename(aside.c_str(), path_.c_str()), 0);
  // Once the file is back under its name, the same redo file applies.
  EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::Finished);
  EXPECT_EQ(Read(path_), "later");
}

TEST_F(RedoFileTest, LinksPlantedUnderTheRedoNameAreNeverFollowed) {
  const std::string target = dir_ + "victim";
  WriteRaw(target, "victim's own");
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  fs::create_directories(dir_ + "state/pelk");
  // While finishing: the link goes, its target stays.
  fs::create_symlink(target, redo_);
  // The link counts as a bad redo file: it is removed, and its target keeps its bytes.
  EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::Discarded);
  EXPECT_FALSE(fs::exists(fs::symlink_status(redo_)));
  // While saving: the same, and the save goes through.
  fs::create_symlink(target, redo_);
  platform::StopOverwriteAfterForTest(10);
  // Cut after 10 bytes, the save fails but still writes a real redo file in place of the link.
  EXPECT_FALSE(platform::ReplaceFileAtomically(path_, std::string(500, 'k')));
  platform::StopOverwriteAfterForTest(std::nullopt);
  EXPECT_FALSE(fs::is_symlink(redo_));
  // Neither the target's contents nor its 0644 mode changed through the link.
  EXPECT_EQ(Read(target), "victim's own");
  EXPECT_EQ(Stat(target).st_mode & 07777, 0644u);
  // The redo file written during the cut save completes the 500 bytes.
  EXPECT_EQ(platform::FinishInterruptedRewrite(path_), platform::RedoOutcome::Finished);
  EXPECT_EQ(Read(path_), std::string(500, 'k'));
  // A dangling link is not created through either.
  fs::create_symlink(dir_ + "made-through-link", redo_);
  int error = 0;
  // If the save fails, error is streamed into the failure message.
  EXPECT_TRUE(platform::ReplaceFileAtomically(path_, "fine", &error)) << error;
  // The save went through without creating the link's target.
  EXPECT_FALSE(fs::exists(dir_ + "made-through-link"));
  EXPECT_EQ(Read(path_), "fine");
}
