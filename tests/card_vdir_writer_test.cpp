// Many vdir files written together: nothing under a final name before the
// commit, everything whole after it, replaced files keep mode and links, and
// temporary files of killed runs are cleared away.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "card/vdir_writer.h"

namespace {

namespace fs = std::filesystem;

class CardVdirWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = "/tmp/pelk-vdir-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ + "/";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ + name, std::ios::binary) << bytes;
  }
  // Every name in the directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir_;
};

TEST_F(CardVdirWriter, FilesGetTheirNamesOnlyAtTheCommitAndWhole) {
  Put("b.vcf", "old b");
  std::vector<std::string> want;
  {
    card::VdirWriter w(dir_);
    for (int i = 0; i < 300; ++i) {
      const std::string name = "card-" + std::to_string(1000 + i) + ".vcf";
      ASSERT_EQ(w.Add(name, std::string(size_t(50 + i), char('a' + i % 26))), "");
      want.push_back(name);
    }
    ASSERT_EQ(w.Add("b.vcf", "new b"), "");
    want.push_back("b.vcf");
    // Written, but not one final name yet; the old file is still the old one.
    EXPECT_FALSE(fs::exists(dir_ + "card-1000.vcf"));
    EXPECT_EQ(Read("b.vcf"), "old b");
    EXPECT_EQ(Names().size(), 302u);  // b.vcf and the 301 temporary files
    ASSERT_EQ(w.Commit(), "");
  }
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Names(), want) << "no temporary file is left";
  EXPECT_EQ(Read("b.vcf"), "new b");
  for (int i = 0; i < 300; i += 37)
    EXPECT_EQ(Read("card-" + std::to_string(1000 + i) + ".vcf"), std::string(size_t(50 + i), char('a' + i % 26)));
}

TEST_F(CardVdirWriter, WithoutCommitNothingChanges) {
  Put("a.vcf", "old a");
  {
    card::VdirWriter w(dir_);
    ASSERT_EQ(w.Add("a.vcf", "new a"), "");
    ASSERT_EQ(w.Add("c.vcf", "new c"), "");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"a.vcf"});
  EXPECT_EQ(Read("a.vcf"), "old a");
}

TEST_F(CardVdirWriter, ReplacedFilesKeepTheirModeAndLinks) {
  Put("mode.vcf", "old");
  ASSERT_EQ(::chmod((dir_ + "mode.vcf").c_str(), 0640), 0);
  // A link to a file elsewhere stays a link; the file behind it is replaced.
  Put("target.txt", "old target");
  fs::create_symlink(dir_ + "target.txt", dir_ + "link.vcf");
  // A file with a second name is written over, so both names see the new text.
  Put("hard.vcf", "old hard");
  fs::create_hard_link(dir_ + "hard.vcf", dir_ + "hard-other");
  card::VdirWriter w(dir_);
  for (const char* name : {"mode.vcf", "link.vcf", "hard.vcf"}) ASSERT_EQ(w.Add(name, std::string("new ") + name), "");
  ASSERT_EQ(w.Commit(), "");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "mode.vcf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read("mode.vcf"), "new mode.vcf");
  EXPECT_TRUE(fs::is_symlink(dir_ + "link.vcf"));
  EXPECT_EQ(Read("target.txt"), "new link.vcf");
  EXPECT_EQ(Read("hard-other"), "new hard.vcf");
}

TEST_F(CardVdirWriter, TemporaryFilesOfKilledRunsAreRemoved) {
  // The number of a process that is gone.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string stale = "x.vcf." + std::to_string(child) + ".17.tmp";
  const std::string ours = "y.vcf." + std::to_string(::getpid()) + ".17.tmp";  // a running process's
  const std::string other = "notes.1.2.txt";
  const std::string foreign = "notes.txt." + std::to_string(child) + ".17.tmp";  // not one of a vCard
  for (const std::string& n : {stale, ours, other, foreign}) Put(n, "left behind");
  card::VdirWriter w(dir_);
  EXPECT_EQ(Names(), (std::vector<std::string>{other, foreign, ours}));
  EXPECT_EQ(w.Commit(), "");  // nothing added: nothing to do
}

TEST_F(CardVdirWriter, AMissingDirectoryIsReported) {
  card::VdirWriter w(dir_ + "missing");
  const std::string failed = w.Add("a.vcf", "x");
  EXPECT_NE(failed.find("missing/a.vcf"), std::string::npos) << failed;
  EXPECT_EQ(w.Commit(), "");
}

}  // namespace
