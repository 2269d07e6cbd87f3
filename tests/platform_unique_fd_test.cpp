// The owned file descriptor closes exactly once, and only what it owns.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <gtest/gtest.h>

#include "platform/unique_fd.h"

namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(UniqueFd, ClosesWhatItOwnsWhenItGoes) {
  int fd = OpenNull();
  ASSERT_GE(fd, 0);
  {
    platform::UniqueFd owner(fd);
    EXPECT_TRUE(owner.Valid());
    EXPECT_EQ(owner.Get(), fd);
    EXPECT_TRUE(IsOpen(fd));
  }
  EXPECT_FALSE(IsOpen(fd));
}

TEST(UniqueFd, MovesAndReleasesWithoutClosingTwice) {
  int a = OpenNull(), b = OpenNull();
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  platform::UniqueFd first(a);
  platform::UniqueFd second(std::move(first));
  EXPECT_FALSE(first.Valid());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(second.Get(), a);

  platform::UniqueFd third(b);
  third = std::move(second);  // b goes, a moves on
  EXPECT_FALSE(IsOpen(b));
  EXPECT_TRUE(IsOpen(a));

  const int released = third.Release();
  EXPECT_EQ(released, a);
  EXPECT_FALSE(third.Valid());
  EXPECT_TRUE(IsOpen(a));  // the caller owns it now
  ::close(a);
}

TEST(UniqueFd, ResetAndCloseReportWhatHappened) {
  int a = OpenNull(), b = OpenNull();
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  platform::UniqueFd fd(a);
  fd.Reset(b);
  EXPECT_FALSE(IsOpen(a));
  EXPECT_TRUE(IsOpen(b));
  fd.Reset(b);  // the same descriptor again is kept, not closed
  EXPECT_TRUE(IsOpen(b));

  EXPECT_TRUE(fd.Close());
  EXPECT_FALSE(IsOpen(b));
  EXPECT_FALSE(fd.Valid());
  EXPECT_TRUE(fd.Close());  // nothing held

  // A descriptor that is no longer open reports its close error.
  int c = OpenNull();
  ASSERT_GE(c, 0);
  ::close(c);
  platform::UniqueFd stale(c);
  errno = 0;
  EXPECT_FALSE(stale.Close());
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
