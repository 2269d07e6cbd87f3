// The instance lock: one holder per data file, other files free, released
// when the holder ends in any way, an uncreatable lock file counts as free.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/instance_lock.h"

namespace {

namespace fs = std::filesystem;
using platform::FileLock;
using platform::LockResult;

class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelk_lock_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    data_ = dir_ + "Pelk.DAT";
  }
  void TearDown() override {
    platform::ReleaseInstanceLock();
    fs::remove_all(dir_);
  }
  std::string dir_, data_;
};

TEST_F(InstanceLock, SecondLockOnTheSameFileIsTakenUntilTheFirstIsReleased) {
  EXPECT_EQ(platform::LockFileName(data_), data_ + ".lock");
  FileLock first, second;
  EXPECT_EQ(first.Acquire(data_), LockResult::Acquired);
  EXPECT_TRUE(fs::exists(data_ + ".lock"));
  EXPECT_EQ(second.Acquire(data_), LockResult::Taken);
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_EQ(second.Acquire(data_), LockResult::Acquired);
}

TEST_F(InstanceLock, AnotherDataFileHasItsOwnLock) {
  FileLock a, b;
  EXPECT_EQ(a.Acquire(data_), LockResult::Acquired);
  EXPECT_EQ(b.Acquire(dir_ + "Other.DAT"), LockResult::Acquired);
  FileLock c;
  EXPECT_EQ(c.Acquire(data_ + "X"), LockResult::Acquired);  // a longer name is another file too
}

TEST_F(InstanceLock, ProcessLockReportsWhetherAnotherHolderExisted) {
  FileLock other;
  ASSERT_EQ(other.Acquire(data_), LockResult::Acquired);
  EXPECT_TRUE(platform::AcquireInstanceLock(data_));
  EXPECT_FALSE(platform::HoldsInstanceLock());
  other.Release();
  EXPECT_FALSE(platform::AcquireInstanceLock(data_));
  EXPECT_TRUE(platform::HoldsInstanceLock());
  FileLock probe;
  EXPECT_EQ(probe.Acquire(data_), LockResult::Taken);
  platform::ReleaseInstanceLock();
  EXPECT_FALSE(platform::HoldsInstanceLock());
  EXPECT_EQ(probe.Acquire(data_), LockResult::Acquired);
}

TEST_F(InstanceLock, LockFileThatCannotBeCreatedCountsAsFree) {
  std::string data = dir_ + "missing-dir/Pelk.DAT";
  FileLock lock;
  EXPECT_EQ(lock.Acquire(data), LockResult::Unavailable);
  EXPECT_FALSE(platform::AcquireInstanceLock(data));
}

TEST_F(InstanceLock, KilledHolderProcessLeavesNoStaleLock) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    bool taken = platform::AcquireInstanceLock(data_);
    char c = taken ? 'T' : 'A';
    if (::write(ready[1], &c, 1) != 1) _exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(c, 'A');
  FileLock probe;
  EXPECT_EQ(probe.Acquire(data_), LockResult::Taken);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(probe.Acquire(data_), LockResult::Acquired);
}

TEST_F(InstanceLock, ChildProgramsDoNotInheritTheLock) {
  ASSERT_FALSE(platform::AcquireInstanceLock(data_));
  // A program started from Pelk (fork + exec) must not keep the lock alive.
  // The pipe's write end closes at the exec: EOF tells that exec has happened.
  int execed[2];
  ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(execed[1]);
  char c;
  EXPECT_EQ(::read(execed[0], &c, 1), 0);
  ::close(execed[0]);
  platform::ReleaseInstanceLock();
  FileLock probe;
  EXPECT_EQ(probe.Acquire(data_), LockResult::Acquired);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

}  // namespace
