// The program directory comes from the running executable, with its '/'.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "platform/program_dir.h"

namespace {

TEST(ProgramDir, DirectoryOfTheExecutableWithTrailingSlash) {
  char buf[PATH_MAX + 1] = {};
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  ASSERT_GT(n, 0);
  std::string exe(buf, size_t(n));
  const std::string& dir = platform::ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir + "platform_program_dir_test", exe);
  EXPECT_EQ(platform::ExecutablePath(), exe);
  // Stable across calls.
  EXPECT_EQ(&platform::ProgramDir(), &dir);

  // Tests may move it; a missing slash is added.
  platform::SetProgramDir("/tmp/anders");
  EXPECT_EQ(platform::ProgramDir(), "/tmp/anders/");
  // The executable stays where it is.
  EXPECT_EQ(platform::ExecutablePath(), exe);
}

}  // namespace
