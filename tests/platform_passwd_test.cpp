// The home folder from the password file's text, for when $HOME is unset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_places.h"
#include "platform/passwd.h"

namespace {

TEST(Passwd, TheHomeOfTheFirstLineWithTheUid) {
  const std::string file =
      "root:x:0:0:root:/root:/bin/bash\n"
      "broken line without fields\n"
      "short:x:1000:1000\n"          // too few fields: skipped
      "anna:x:1000:1000:Anna:/home/anna:/bin/sh\n"
      "twin:x:1000:1000::/home/twin:/bin/sh\n"
      "nohome:x:1002:1002:::/bin/sh\n"
      "odd:x:10x3:1:::/\n"
      "plus:x:+1004:1:::/\n"
      "last:x:1005:1005::/home/last";  // no newline at the end
  const struct {
    uid_t uid;
    const char* home;
  } cases[] = {{0, "/root"}, {1000, "/home/anna"}, {1002, ""}, {1003, ""}, {1004, ""}, {1005, "/home/last"},
               {10, ""}, {4242, ""}};
  for (const auto& c : cases) EXPECT_EQ(platform::HomeFromPasswd(file, c.uid), c.home) << c.uid;
  EXPECT_EQ(platform::HomeFromPasswd("", 0), "");
  EXPECT_EQ(platform::HomeFromPasswd("a:x:0:0:g:/h", 0), "/h");  // the shell field may be missing
}

TEST(Passwd, TheSystemFileKnowsRootAndStandsInForAnUnsetHome) {
  // Every Debian system has root with its home in /etc/passwd.
  EXPECT_EQ(platform::HomeFromPasswdFile(0), "/root");
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  ::unsetenv("HOME");
  const std::string found = platform::GatherPlaceFacts().home;
  if (home) ::setenv("HOME", saved.c_str(), 1);
  EXPECT_EQ(found, platform::HomeFromPasswdFile(::getuid()));
}

}  // namespace
