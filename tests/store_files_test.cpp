// The file layer under the data file: atomic replacement, appends,
// attributes, free space, errno numbers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/xattr.h>

#include "platform/files.h"
#include "support/as_unprivileged.h"
#include "platform/runtime_error.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelk_files_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const std::string& path) {
    std::string s;
    EXPECT_TRUE(platform::ReadWholeFile(path, s));
    return s;
  }
  int EntriesInDir() { return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }
  std::string dir_;
};

// Creating the file, changing its mode by hand and replacing it again shows whether
// ReplaceFileAtomically carries the existing mode over to the new contents.
TEST_F(FilesTest, ReplaceWritesNewAndReplacesOldKeepingTheMode) {
  const std::string path = dir_ + "Pelk.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "first"));
  EXPECT_EQ(Read(path), "first");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, std::string(5000, 'x')));
  EXPECT_EQ(Read(path).size(), 5000u);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, setuid,
  // setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(EntriesInDir(), 1);  // no temporary file left
  // A read-only file (write bits gone) is replaced too.
  ASSERT_TRUE(platform::SetReadOnly(path));
  // Replacing with an empty string must succeed too, and the read back is then empty.
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, ""));
  EXPECT_EQ(Read(path), "");
}

// Replacing through a link must write the link's target and keep the link itself, so reads through
// both names agree.
TEST_F(FilesTest, ReplacingThroughASymbolicLinkKeepsTheLink) {
  fs::create_directory(dir_ + "elsewhere");
  const std::string target = dir_ + "elsewhere/Pelk.DAT";
  const std::string link = dir_ + "Pelk.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(target, "old"));
  fs::create_symlink(target, link);
  ASSERT_TRUE(platform::ReplaceFileAtomically(link, "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Read(link), "new");
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string path = dir_ + "Pelk.DAT";
  const std::string old(3000, 'o');
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, old));

  // A file size limit makes the write fail half way, as a full disk would.
  struct rlimit saved;
  // The old limit is saved so it can be put back straight after the call, before any expectation
  // is checked.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it makes
  // the write fail with an error instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // With a 1000 byte soft limit, the 4000 byte write cannot get past the first 1000 bytes of its
  // file.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int error = 0;
  bool ok = platform::ReplaceFileAtomically(path, std::string(4000, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  // The failure must be reported with a nonzero error, and the old 3000 bytes must survive with no
  // temporary file beside them.
  EXPECT_FALSE(ok);
  EXPECT_NE(error, 0);
  EXPECT_EQ(Read(path), old);
  EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(FilesTest, AtomicFileAppearsOnlyOnCommit) {
  const std::string path = dir_ + "PelkNeu.DAT";
  {
    platform::AtomicFile f;
    ASSERT_TRUE(f.Open(path));
    ASSERT_TRUE(f.Write("abc"));
    // Until Commit the target name does not exist, even after data was written.
    EXPECT_FALSE(platform::FileExists(path));
  }  // abandoned
  // Destroying an uncommitted AtomicFile leaves neither the target nor any temporary file behind.
  EXPECT_FALSE(platform::FileExists(path));
  EXPECT_EQ(EntriesInDir(), 0);
  platform::AtomicFile g;
  ASSERT_TRUE(g.Open(path));
  ASSERT_TRUE(g.Write("abc"));
  ASSERT_TRUE(g.Write("def"));
  ASSERT_TRUE(g.Commit());
  EXPECT_EQ(Read(path), "abcdef");
  int error = 0;
  platform::AtomicFile h;
  // Opening in a missing directory fails with 2, the number DosErrorFromErrno gives ENOENT in the
  // table at the end of this file.
  EXPECT_FALSE(h.Open(dir_ + "missing/x.DAT", &error));
  EXPECT_EQ(error, 2);
}

TEST_F(FilesTest, LeftoversOfAKilledWriterAreRemovedOnTheNextReplace) {
  const std::string path = dir_ + "Pelk.DAT";
  // A writer that no longer runs: a child that has ended and been reaped.
  pid_t gone = ::fork();
  // The child exits at once; once waitpid has reaped it, its pid belongs to a writer that no
  // longer runs.
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  int status = 0;
  ::waitpid(gone, &status, 0);
  // Temporary names take the form target.pid.counter.tmp; only this one pairs the target's name
  // with the pid of an ended process.
  const std::string stale = path + "." + std::to_string(gone) + ".0.tmp";
  const std::string ours = path + "." + std::to_string(::getpid()) + ".999.tmp";
  const std::string running = path + ".1.0.tmp";          // pid 1 always runs
  const std::string other = dir_ + "Other.DAT." + std::to_string(gone) + ".0.tmp";
  const std::string odd = path + ".x.0.tmp";
  // Each leftover is made by ReplaceFileAtomically itself, so it is an ordinary file holding "x".
  for (const auto& f : {stale, ours, running, other, odd}) ASSERT_TRUE(platform::ReplaceFileAtomically(f, "x"));
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "data"));
  // Only the ended writer's leftover for this target is removed; those of this process, of pid 1,
  // of another file and with a non-numeric pid stay.
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(ours));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(odd));
  EXPECT_EQ(Read(path), "data");
}

TEST_F(FilesTest, AppendCreatesAndExtends) {
  const std::string path = dir_ + "Pelk.$$$";
  // The first append creates the missing file; the second goes on at its end.
  ASSERT_TRUE(platform::AppendToFile(path, "ab"));
  ASSERT_TRUE(platform::AppendToFile(path, "cd"));
  EXPECT_EQ(Read(path), "abcd");
  int error = 0;
  // A missing directory is not created; the append fails with 2.
  EXPECT_FALSE(platform::AppendToFile(dir_ + "no/such", "x", &error));
  EXPECT_EQ(error, 2);
}

TEST_F(FilesTest, ArchiveAndReadOnlyAttributes) {
  const std::string path = dir_ + "a";
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "x"));
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  // From 0666, SetReadOnly leaves 0444: every write bit is cleared and the read bits stay.
  ASSERT_TRUE(platform::SetReadOnly(path));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  // SetArchive then gives 0644 here: only the owner's write bit comes back.
  ASSERT_TRUE(platform::SetArchive(path));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  // Both calls report failure for a missing file.
  EXPECT_FALSE(platform::SetArchive(dir_ + "missing"));
  EXPECT_FALSE(platform::SetReadOnly(dir_ + "missing"));
}

TEST_F(FilesTest, SmallHelpers) {
  const std::string a = dir_ + "a", b = dir_ + "b";
  EXPECT_FALSE(platform::FileExists(a));
  EXPECT_FALSE(platform::FileSize(a).has_value());
  // out starts with junk to show that a failed read leaves it empty.
  std::string out = "junk";
  int error = 0;
  EXPECT_FALSE(platform::ReadWholeFile(a, out, &error));
  EXPECT_EQ(error, 2);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(platform::ReplaceFileAtomically(a, "12345"));
  EXPECT_EQ(platform::FileSize(a).value(), 5u);
  EXPECT_TRUE(platform::IsRegularFile(a));
  EXPECT_FALSE(platform::IsRegularFile(dir_));
  ASSERT_TRUE(platform::RenameFile(a, b));
  EXPECT_FALSE(platform::FileExists(a));
  ASSERT_TRUE(platform::ReplaceFileAtomically(a, "new"));
  // RenameNoReplace refuses while b exists, with 80 (DosErrorFromErrno's number for EEXIST), and b
  // keeps its old contents.
  EXPECT_FALSE(platform::RenameNoReplace(a, b, &error));
  EXPECT_EQ(error, 80);
  EXPECT_EQ(Read(b), "12345");
  ASSERT_TRUE(platform::DeleteFile(b));
  // Once b is deleted the same rename succeeds.
  EXPECT_TRUE(platform::RenameNoReplace(a, b));
  EXPECT_EQ(Read(b), "new");
  EXPECT_FALSE(platform::DeleteFile(a, &error));
  EXPECT_EQ(error, 2);
  // DirectoryOf keeps the trailing slash and gives an empty string for a bare file name.
  EXPECT_EQ(platform::DirectoryOf("/x/y/Pelk.DAT"), "/x/y/");
  EXPECT_EQ(platform::DirectoryOf("Pelk.DAT"), "");
}

TEST_F(FilesTest, CreateFileIfMissingNeverTouchesAnExistingFile) {
  const std::string path = dir_ + "Pelk.DAT";
  // The missing file is created empty.
  ASSERT_TRUE(platform::CreateFileIfMissing(path));
  EXPECT_EQ(platform::FileSize(path).value(), 0u);
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "written meanwhile"));
  ASSERT_TRUE(platform::SetReadOnly(path));
  // On an existing file, even a read-only one, the call still succeeds and leaves the contents as
  // they were.
  EXPECT_TRUE(platform::CreateFileIfMissing(path));
  EXPECT_EQ(Read(path), "written meanwhile");
  int error = 0;
  EXPECT_FALSE(platform::CreateFileIfMissing(dir_ + "no/such/dir", &error));
  EXPECT_EQ(error, 2);
}

TEST_F(FilesTest, ReadFileStartStopsAtItsLimit) {
  const std::string path = dir_ + "big";
  std::string data;
  // 200000 bytes cycling through a to z, so a read from a wrong offset shows in the comparison.
  for (int i = 0; i < 200000; ++i) data += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, data));
  std::string out;
  // The limits cover zero, one byte, one just past 65536, one byte short of the file and exactly
  // its size.
  for (size_t limit : {size_t{0}, size_t{1}, size_t{1000}, size_t{65537}, size_t{199999}, size_t{200000}}) {
    ASSERT_TRUE(platform::ReadFileStart(path, limit, out)) << limit;
    EXPECT_EQ(out, data.substr(0, limit)) << limit;
  }
  // A limit larger than the file gives the whole file.
  ASSERT_TRUE(platform::ReadFileStart(path, 500000, out));
  EXPECT_EQ(out, data);
  int error = 0;
  // Reading a directory fails with 5, the number DosErrorFromErrno gives EACCES and EPERM.
  EXPECT_FALSE(platform::ReadFileStart(dir_, 10, out, &error));
  EXPECT_EQ(error, 5);
}

TEST_F(FilesTest, FreeSpaceAndFileSystemType) {
  // The path names a file that does not exist yet; FreeBytes must still return a positive count
  // for the directory it would be created in.
  auto free = platform::FreeBytes(dir_ + "not-yet-there.DAT");
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
  EXPECT_FALSE(platform::IsFatFileSystem(dir_));
  // With a missing directory no count comes back.
  EXPECT_FALSE(platform::FreeBytes("/no/such/dir/x").has_value());
}

TEST_F(FilesTest, PlantedTemporaryNamesDoNotBlockAReplace) {
  // Someone sharing the folder made the names a writer of this process would try.
  const std::string path = dir_ + "Pelk.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "old"));
  // prefix is target.pid., so the planted files take exactly the names counters 0 to 4999 of this
  // process would produce.
  const std::string prefix = path + "." + std::to_string(::getpid()) + ".";
  for (int n = 0; n < 5000; ++n) {
    const std::string planted = prefix + std::to_string(n) + ".tmp";
    // O_EXCL makes the open fail if the name already exists, so each planted file is newly made by
    // the test and empty.
    const int fd = ::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << planted;
    ::close(fd);
  }
  // Each of three replaces must succeed although every one of those names is taken.
  for (int round = 0; round < 3; ++round) {
    int error = 0;
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new" + std::to_string(round), &error)) << error;
    EXPECT_EQ(Read(path), "new" + std::to_string(round));
  }
  // 5001 entries are the planted files plus Pelk.DAT: no temporary file of the replaces remains.
  EXPECT_EQ(EntriesInDir(), 5001);
  // The planted files are still empty, so no replace wrote into them.
  EXPECT_EQ(fs::file_size(prefix + "0.tmp"), 0u);
  EXPECT_EQ(fs::file_size(prefix + "4999.tmp"), 0u);
}

TEST_F(FilesTest, AFileWithSeveralNamesIsRewrittenInPlaceAndKeepsThem) {
  const std::string path = dir_ + "Pelk.DAT";
  const std::string other = dir_ + "Adressen.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, std::string(3000, 'o')));
  // The hard link gives the file a second name, which a swap to a new file would separate from the
  // first.
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // Longer, shorter, and into a write-protected file.
  for (const std::string& text : {std::string(5000, 'l'), std::string("short"), std::string("protected")}) {
    SCOPED_TRACE(text.size());
    if (text == "protected") {
      // Only the last round write-protects the file first; its write must still succeed.
      ASSERT_TRUE(platform::SetReadOnly(path));
    }
    platform::AtomicFile f;
    ASSERT_TRUE(f.Open(path));
    // InPlace tells that Open chose to rewrite the existing file rather than a new one.
    EXPECT_TRUE(f.InPlace());
    ASSERT_TRUE(f.Write(text));
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(Read(path), text);
    EXPECT_EQ(Read(other), text);
  }
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // The same inode and still two links show the file was never swapped for another.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  // 0640 with its write bits cleared by SetReadOnly is 0440.
  EXPECT_EQ(after.st_mode & 07777, 0440u);  // as SetReadOnly left it
  EXPECT_EQ(EntriesInDir(), 2);
  // Abandoned: nothing written.
  {
    // An uncommitted in-place write must not reach the file either.
    platform::AtomicFile f;
    ASSERT_TRUE(f.Open(path));
    ASSERT_TRUE(f.Write("never"));
  }
  EXPECT_EQ(Read(other), "protected");
}

TEST_F(FilesTest, ReplaceKeepsOwnerAndExtendedAttributes) {
  const std::string path = dir_ + "Pelk.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "old"));
  // The test is skipped where the file system refuses user extended attributes.
  if (::setxattr(path.c_str(), "user.pelk", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  // setfacl runs through the shell; only a zero exit status turns on the ACL check.
  const bool acl = std::system(("setfacl -m u:65534:r " + path + " 2>/dev/null").c_str()) == 0;
  std::string aclBefore(256, '\0');
  // The access ACL is read as raw attribute bytes; aclLen stays -1 when no ACL was set.
  ssize_t aclLen = acl ? ::getxattr(path.c_str(), "system.posix_acl_access", aclBefore.data(), aclBefore.size()) : -1;
  const bool root = ::geteuid() == 0;
  // Changing the owner needs root, so ownership is only checked when running as root.
  if (root) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  }
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new"));
  EXPECT_EQ(Read(path), "new");
  char value[16] = {};
  EXPECT_EQ(::getxattr(path.c_str(), "user.pelk", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  if (aclLen > 0) {
    std::string aclAfter(256, '\0');
    ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", aclAfter.data(), aclAfter.size());
    // Only the bytes actually returned are compared; a failed read counts as empty.
    EXPECT_EQ(aclAfter.substr(0, n < 0 ? 0 : size_t(n)), aclBefore.substr(0, size_t(aclLen)));
  }
  if (root) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
}

TEST_F(FilesTest, AFolderWithoutRoomForNewNamesGetsItsFileRewrittenInPlace) {
  const std::string path = dir_ + "Pelk.DAT";
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, "old contents"));
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  // The file stays writable, its folder does not.
  const bool ok = testsupport::AsUnprivileged({dir_}, [&] {
    if (::chmod(dir_.c_str(), 0555) != 0) return false;
    int error = 0;
    const bool replaced = platform::ReplaceFileAtomically(path, "new", &error);
    std::string s;
    return replaced && platform::ReadWholeFile(path, s) && s == "new";
  });
  ::chmod(dir_.c_str(), 0700);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Read(path), "new");
  // One entry only: the replace left no temporary name in the folder.
  EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(FilesTest, ReadingAFifoOrDeviceIsRefusedWithoutWaiting) {
  const std::string fifo = dir_ + "Pelk.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    // In a child with an alarm: a read that waits for a writer ends the child.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::alarm(5);
      std::string out;
      int error = 0;
      const bool read = platform::ReadFileStart(path, 100, out, &error);
      ::_exit(!read && error == 5 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by the alarm did not exit normally, so this expectation fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

TEST(DosErrorTest, MapsErrnoToTheClassicNumbers) {
  struct Case {
    int err;
    bool writing;
    int dos;
  } cases[] = {{ENOENT, false, 2},  {ENOTDIR, false, 3}, {EMFILE, false, 4},  {ENFILE, false, 4},
               {EACCES, false, 5},  {EPERM, false, 5},   {EBADF, false, 6},   {ENOMEM, false, 8},
               {EROFS, true, 19},   {EIO, true, 29},     {EIO, false, 30},    {EBUSY, false, 32},
               {ENOSPC, true, 39},  {EEXIST, false, 80}, {EINVAL, false, 87}, {ENAMETOOLONG, false, 206},
               {EXDEV, false, 31},  {0, false, 31}};
  // Each case pairs an errno and whether a write was under way with the expected number; EIO gives
  // 29 when writing and 30 when reading, while EXDEV and 0 both give 31.
  for (const Case& c : cases) EXPECT_EQ(platform::DosErrorFromErrno(c.err, c.writing), c.dos) << c.err;
}

TEST(DosErrorTest, IoErrorsThrowTheRuntimeErrorCode) {
  try {
    platform::ThrowIoError(ENOSPC, true);
    FAIL();
  } catch (const platform::RuntimeError& e) {
    // ENOSPC while writing gives code 101 here, whereas EACCES while reading gives 5, the same as
    // its DosErrorFromErrno number.
    EXPECT_EQ(e.code, 101);
  }
  try {
    platform::ThrowIoError(EACCES, false);
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, 5);
  }
}

}  // namespace
