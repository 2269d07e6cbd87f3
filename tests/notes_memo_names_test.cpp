// Memo file names: built from Name, numbered past the files in the folder,
// never reaching outside it; the folder check with its test file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "notes/memo_names.h"
#include "platform/cp850.h"

namespace notes {
namespace {

namespace fs = std::filesystem;
using namespace platform::literals;

// Gives each test a fresh, empty folder under the system temp folder, named with the process id so
// that concurrent test processes use different folders; it is removed again afterwards.
class MemoNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters: the names under test and Touch are joined to dir by plain string
    // concatenation, and CheckMemoDir is expected to return exactly this form.
    dir = (fs::temp_directory_path() / ("pelk_memo_" + std::to_string(::getpid()))).string() + "/";
    // Clears anything left by an earlier run that had the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The single byte "x" is read back by the link test to show that the link's target was not
  // touched.
  void Touch(const std::string& name) { std::ofstream(dir + name) << "x"; }
  std::string dir;
};

TEST(MemoBaseName, BlanksAndHostileCharactersBecomeUnderscores) {
  struct Case {
    std::string name, want;
  } cases[] = {
      {"van der Berg", "van_der_"},
      {"Meier", "Meier"},
      {std::string("Müller-Lüdenscheidt"_cp), std::string("Müller-L"_cp)},  // code page 850 kept
      {"../../etc", "_._.._et"},
      {"/etc/passwd", "_etc_pas"},
      {".bashrc", "_bashrc"},
      {"..", "_."},
      {std::string("a\0b\x1b\x7f", 5), "a_b__"},
      {"a\tb\nc", "a_b_c"},
      {"", "_"},
      {"St.Clair", "St.Clair"},
  };
  // Trace "../../etc": each slash becomes "_", the leading dot becomes "_", inner dots stay and
  // the result is cut to eight characters, giving "_._.._et"; an empty name still yields "_".
  for (const Case& c : cases) {
    const std::string base = MemoBaseName(c.name);
    EXPECT_EQ(base, c.want) << c.name;
    EXPECT_EQ(base.find('/'), std::string::npos);
    EXPECT_NE(base[0], '.');
    // Adding ".001" to any base must give a name that IsPlainMemoName accepts, which ties the two
    // functions together.
    EXPECT_TRUE(IsPlainMemoName(base + ".001")) << c.name;
  }
}

// Numbers are zero-padded to three digits and grow wider past 999 rather than being cut.
TEST(MemoNumberText, HasAtLeastThreeDigits) {
  EXPECT_EQ(MemoNumberText(1), "001");
  EXPECT_EQ(MemoNumberText(42), "042");
  EXPECT_EQ(MemoNumberText(999), "999");
  EXPECT_EQ(MemoNumberText(1000), "1000");
}

TEST(IsPlainMemoName, AcceptsOnlyNamesInsideTheFolder) {
  // Dots inside a name, as in "x..y", are accepted; only the exact names "." and "..", a slash, a
  // leading dot, a control byte or an empty name are rejected in these cases.
  for (const char* ok : {"van_der_.001", "Meier.002", "a", "x..y"}) EXPECT_TRUE(IsPlainMemoName(ok)) << ok;
  // The literal is split after "\x01" so that the following "b" is not read as another hex digit
  // of the escape.
  for (const char* bad : {"", ".", "..", "../Pelk.DAT", "a/b", "/etc/x", ".hidden", "a\x01" "b"})
    EXPECT_FALSE(IsPlainMemoName(bad)) << bad;
}

// Both names cut to the same eight characters, so only the number tells their memos apart.
TEST_F(MemoNamesTest, VanDerBergAndVanDerBergenShareTheBaseButNotTheNumber) {
  const std::string first = NewMemoName(dir, "van der Berg");
  EXPECT_EQ(first, "van_der_.001");
  Touch(first);
  EXPECT_EQ(NewMemoName(dir, "van der Bergen"), "van_der_.002");
  // Without the first file, its number is free again.
  fs::remove(dir + first);
  EXPECT_EQ(NewMemoName(dir, "van der Bergen"), "van_der_.001");
}

// The number is the lowest free one and not the highest plus one: with 001, 002, 003 and 005
// present, the gap 004 comes first.
TEST_F(MemoNamesTest, NextNumberSkipsEveryNumberInUseWhateverTheDirectoryOrder) {
  // Created in reverse order so that a directory listing may well return 002
  // before 001; a number taken in listing order would collide.
  for (const char* f : {"Meier.003", "Meier.002", "Meier.001", "Meier.005"}) Touch(f);
  Touch("Meier.txt");       // not a number
  Touch("Meiers.004");      // another base
  Touch("Meier");           // no extension
  // Meier.txt, Meiers.004 and a bare Meier do not take a number of the base Meier.
  EXPECT_EQ(NextMemoNumber(dir, "Meier"), "004");
  Touch("Meier.004");
  EXPECT_EQ(NextMemoNumber(dir, "Meier"), "006");
  EXPECT_EQ(NextMemoNumber(dir, "Schulz"), "001");
  // A folder that does not exist counts as empty.
  EXPECT_EQ(NextMemoNumber(dir + "missing/", "Meier"), "001");
}

// The folder is returned absolute and with a trailing slash, and the probe file written into it is
// removed again.
TEST_F(MemoNamesTest, CheckMemoDirGivesTheFullFolderAndLeavesNoTestFile) {
  EXPECT_EQ(CheckMemoDir(dir), dir);
  const std::string noSlash = dir.substr(0, dir.size() - 1);
  EXPECT_EQ(CheckMemoDir(noSlash), dir);
  EXPECT_FALSE(fs::exists(dir + std::string(kMemoTestFile)));

  // A relative folder is taken from the working directory.
  const fs::path cwd = fs::current_path();
  // This changes the working directory of the whole process, so it is restored before any later
  // check can end the test.
  fs::current_path(dir);
  fs::create_directory(dir + "sub");
  EXPECT_EQ(CheckMemoDir("sub"), dir + "sub/");
  fs::current_path(cwd);

  // An empty string means unusable: a missing folder, no name, or a plain file.
  EXPECT_EQ(CheckMemoDir(dir + "missing/"), "");
  EXPECT_EQ(CheckMemoDir(""), "");
  Touch("plainfile");
  EXPECT_EQ(CheckMemoDir(dir + "plainfile"), "");
}

// A link at the probe file's name must be removed as a link; its target keeps its one byte.
TEST_F(MemoNamesTest, CheckMemoDirRemovesAStaleTestFileWithoutFollowingALink) {
  Touch("target");
  fs::create_symlink(dir + "target", dir + std::string(kMemoTestFile));
  EXPECT_EQ(CheckMemoDir(dir), dir);
  // symlink_status looks at the link itself, so a link that still exists is caught even when its
  // target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir + std::string(kMemoTestFile))));
  std::ifstream in(dir + "target");
  std::string content;
  in >> content;
  EXPECT_EQ(content, "x");
}

}  // namespace
}  // namespace notes
