// Side files (journal, DELETE.DAT, log, lock): links and other kinds of file
// planted under their names are refused without touching what they point to,
// new ones take the data file's read permissions and owner, and the state
// folder for journals of write-protected folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/side_files.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder and a fixed umask; TearDown puts the umask back and
// removes the folder with everything the test planted in it.
class SideFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so tmpl then holds the name of the folder it created;
    // the trailing slash lets tests append plain file names.
    char tmpl[] = "/tmp/pelk_side_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    // With the umask fixed at 022, the modes the tests expect do not depend on the umask of
    // whoever runs them.
    oldMask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(oldMask_);
    platform::SetRunDataFile("");
    fs::remove_all(dir_);
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const std::string& path) {
    std::string s;
    platform::ReadWholeFile(path, s);
    return s;
  }
  // lstat rather than stat, so a link reports its own mode and not its target's; the 07777 mask
  // drops the file type and keeps permission, setuid, setgid and sticky bits.
  static unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  std::string dir_;
  mode_t oldMask_ = 0;
};

// Each case plants something other than a regular file under the side file's name; the open must
// fail with that case's errno, hold no descriptor, and leave the victim's text and 0644 mode as
// they were.
TEST_F(SideFileTest, PlantedNamesAreRefusedAndWhatTheyNameStaysUntouched) {
  const std::string target = dir_ + "victim";
  Write(target, "precious");
  ::chmod(target.c_str(), 0644);
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    int err;
  };
  // The dangling link points at created-by-link, so the check on that name shows the open created
  // nothing through the link.
  const Case cases[] = {
      {"link to a file", [&](const std::string& p) { fs::create_symlink(target, p); }, ELOOP},
      {"dangling link", [&](const std::string& p) { fs::create_symlink(dir_ + "created-by-link", p); }, ELOOP},
      {"fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, EINVAL},
      {"directory", [](const std::string& p) { fs::create_directory(p); }, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_ + "Pelk.$$$";
    // remove_all, not remove, because the previous case may have left a directory here.
    fs::remove_all(path);
    c.plant(path);
    platform::SideFile side;
    int err = 0;
    EXPECT_FALSE(platform::OpenSideFile(path, side, &err));
    EXPECT_EQ(err, c.err);
    EXPECT_FALSE(side.fd.Valid());
    EXPECT_EQ(Read(target), "precious");
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_FALSE(fs::exists(dir_ + "created-by-link"));
  }
}

TEST_F(SideFileTest, NewSideFilesTakeTheDataFilesReadPermissions) {
  struct Case {
    unsigned dataMode;  // as written by the user; the data file rests write-protected
    bool haveData;
    unsigned expected;
  };
  // The expected mode is the data file's read bits plus the owner's write bit: 0640 rests as 0440
  // and gives 0640, 0400 gives 0600, and with no data file the side file gets 0600.
  for (Case c : {Case{0600, true, 0600}, Case{0640, true, 0640}, Case{0644, true, 0644}, Case{0400, true, 0600},
                 Case{0, false, 0600}}) {
    SCOPED_TRACE(c.dataMode);
    const std::string data = dir_ + "Pelk.DAT";
    const std::string side = dir_ + "side";
    fs::remove(data);
    fs::remove(side);
    if (c.haveData) {
      Write(data, "x");
      ::chmod(data.c_str(), c.dataMode & 0444);  // SetReadOnly between runs
    }
    platform::SetRunDataFile(data);
    platform::SideFile f;
    int err = 0;
    ASSERT_TRUE(platform::OpenSideFile(side, f, &err)) << err;
    EXPECT_TRUE(f.created);
    EXPECT_EQ(ModeOf(side), c.expected);
  }
}

TEST_F(SideFileTest, NewSideFilesTakeTheDataFilesOwnerWhereAllowed) {
  // Only root may chown a file to another user, so elsewhere there is nothing to check.
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give files away";
  const std::string data = dir_ + "Pelk.DAT";
  Write(data, "x");
  ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
  platform::SetRunDataFile(data);
  platform::SideFile f;
  ASSERT_TRUE(platform::OpenSideFile(dir_ + "side", f, nullptr));
  struct stat st {};
  // fstat on the open descriptor checks the file that was actually opened, not whatever the name
  // points to now.
  ASSERT_EQ(::fstat(f.fd.Get(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

TEST_F(SideFileTest, AnExistingWriteProtectedFileIsOpenedThroughItsDescriptor) {
  const std::string side = dir_ + "DELETE.DAT";
  Write(side, "old");
  ::chmod(side.c_str(), 0444);
  platform::SideFile f;
  ASSERT_TRUE(platform::OpenSideFile(side, f, nullptr));
  EXPECT_FALSE(f.created);
  // oldMode keeps the mode the file had before the open added the owner's write bit.
  EXPECT_EQ(f.oldMode, 0444u);
  // The owner's write bit is added where it is needed (root writes anyway).
  EXPECT_EQ(ModeOf(side), ::geteuid() == 0 ? 0444u : 0644u);
  // The end offset of 3 is the length of "old", so the open kept the contents, and the write lands
  // after them.
  ASSERT_EQ(::lseek(f.fd.Get(), 0, SEEK_END), 3);
  ASSERT_EQ(::write(f.fd.Get(), "new", 3), 3);
  EXPECT_EQ(Read(side), "oldnew");
}

TEST_F(SideFileTest, StateFolderFromXdgStateHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_STATE_HOME");
  const char* oldHome = std::getenv("HOME");
  // The values are copied because a later setenv may invalidate the pointers getenv returned.
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  ::setenv("XDG_STATE_HOME", (dir_ + "state").c_str(), 1);
  EXPECT_EQ(platform::StateDir(), dir_ + "state/pelk/");
  // The folder StateDir creates must be private to its owner, mode 0700.
  EXPECT_EQ(ModeOf(dir_ + "state/pelk"), 0700u);
  ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
  ::setenv("HOME", (dir_ + "home").c_str(), 1);
  EXPECT_EQ(platform::StateDir(), dir_ + "home/.local/state/pelk/");
  EXPECT_TRUE(fs::is_directory(dir_ + "home/.local/state/pelk"));
  if (oldXdg) ::setenv("XDG_STATE_HOME", keepXdg.c_str(), 1); else ::unsetenv("XDG_STATE_HOME");
  if (oldHome) ::setenv("HOME", keepHome.c_str(), 1); else ::unsetenv("HOME");
  // Escaping '%' as %25 as well as '/' as %2F keeps the names of different paths from coming out
  // the same.
  EXPECT_EQ(platform::FileNameOfPath("/a/b%c/Pelk.DAT"), "%2Fa%2Fb%25c%2FPelk.DAT");
}

}  // namespace
