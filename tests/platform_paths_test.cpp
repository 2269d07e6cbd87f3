/*
 * Checks the path helpers that work on text and IsDirectory. AbsolutePath puts the working
 * directory before a relative path without normalizing it. LexicallyNormal resolves '.', '..' and
 * doubled slashes from the string alone. IsDirectory follows symlinks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/files.h"

namespace {

std::string Cwd() {
  char buf[PATH_MAX];
  // Empty when getcwd fails, which the first test rejects before using the result.
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

TEST(Paths, AbsolutePathPutsTheCurrentFolderBeforeARelativeOne) {
  const std::string cwd = Cwd();
  ASSERT_FALSE(cwd.empty());
  EXPECT_EQ(platform::AbsolutePath("/etc/../x"), "/etc/../x");
  EXPECT_EQ(platform::AbsolutePath("MEMO/"), cwd + "/MEMO/");
  EXPECT_EQ(platform::AbsolutePath("../a"), cwd + "/../a");
  // An empty path still gets the joining slash, giving the working directory with a trailing '/'.
  EXPECT_EQ(platform::AbsolutePath(""), cwd + "/");
}

TEST(Paths, LexicallyNormalByTheTextAlone) {
  // '..' above the root is dropped ('/../a' gives '/a') but kept at the front of a relative path,
  // a trailing slash survives, and a path that reduces to nothing becomes '.'.
  const struct {
    const char *in, *out;
  } cases[] = {{"/a/b/../c", "/a/c"},      {"/a//b/./c", "/a/b/c"}, {"/../a", "/a"},     {"/a/..", "/"},
               {"/", "/"},                  {"a/../..", ".."},       {"../../a", "../../a"}, {"a/..", "."},
               {"./", "."},                 {"", "."},               {"a/b/", "a/b/"},    {"a/b/..", "a/"},
               {"/x/y/./", "/x/y/"},        {"x/.", "x/"}};
  for (const auto& c : cases) EXPECT_EQ(platform::LexicallyNormal(c.in), c.out) << c.in;
}

TEST(Paths, IsDirectoryFollowsLinks) {
  char dir[] = "/tmp/pelk-paths-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string d = dir;
  ASSERT_EQ(::symlink(d.c_str(), (d + "/link").c_str()), 0);
  ASSERT_EQ(::symlink("missing", (d + "/dangling").c_str()), 0);
  FILE* f = std::fopen((d + "/file").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(platform::IsDirectory(d));
  EXPECT_TRUE(platform::IsDirectory(d + "/link"));
  EXPECT_FALSE(platform::IsDirectory(d + "/file"));
  // A dangling link counts as no directory, the same as a missing name.
  EXPECT_FALSE(platform::IsDirectory(d + "/dangling"));
  EXPECT_FALSE(platform::IsDirectory(d + "/none"));
  for (const char* name : {"/link", "/dangling", "/file"}) ::unlink((d + name).c_str());
  ::rmdir(dir);
}

}  // namespace
