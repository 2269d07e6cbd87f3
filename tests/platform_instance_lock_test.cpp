// The instance lock: one holder per data file, other files free, released
// when the holder ends in any way, an uncreatable lock file counts as free.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/instance_lock.h"

namespace {

namespace fs = std::filesystem;
using platform::FileLock;
using platform::LockResult;

// Each test gets a unique temp folder; TearDown releases the process-wide lock first, so a test
// that took it does not leave it held for the next one.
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
  // The lock file is the data file's name with ".lock" appended.
  EXPECT_EQ(platform::LockFileName(data_), data_ + ".lock");
  FileLock first, second;
  EXPECT_EQ(first.Acquire(data_), LockResult::Acquired);
  EXPECT_TRUE(fs::exists(data_ + ".lock"));
  // Two FileLock objects in one process exclude each other, so the test needs no second process.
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
  // A name that only extends the data file's name still gets its own lock file.
  EXPECT_EQ(c.Acquire(data_ + "X"), LockResult::Acquired);  // a longer name is another file too
}

TEST_F(InstanceLock, ProcessLockReportsWhetherAnotherHolderExisted) {
  FileLock other;
  ASSERT_EQ(other.Acquire(data_), LockResult::Acquired);
  // AcquireInstanceLock returns true when another holder has the lock, and false when this process
  // took it.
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

// Whatever lies at the lock name, Acquire returns Unavailable; a dangling link's target is not
// created, and the victim keeps its content and mode.
TEST_F(InstanceLock, LinksAndFifosAtTheLockNameAreNeverFollowed) {
  const std::string victim = dir_ + "victim";
  { std::ofstream(victim) << "precious"; }
  ::chmod(victim.c_str(), 0644);
  struct Case {
    const char* what;
    std::string target;  // "" = a FIFO
  };
  for (const Case& c : {Case{"link to a file", victim}, Case{"dangling link", dir_ + "made-by-link"}, Case{"fifo", ""}}) {
    SCOPED_TRACE(c.what);
    const std::string lock = platform::LockFileName(data_);
    // Removes the previous case's link or FIFO before the next one is made.
    fs::remove(lock);
    if (c.target.empty()) {
      ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
    } else {
      fs::create_symlink(c.target, lock);
    }
    FileLock l;
    EXPECT_EQ(l.Acquire(data_), LockResult::Unavailable);
    EXPECT_FALSE(fs::exists(dir_ + "made-by-link"));
    EXPECT_FALSE(platform::InstanceLockTaken(data_));
  }
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");
  struct stat st {};
  ASSERT_EQ(::stat(victim.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(InstanceLock, WhetherAnotherHolderHasTheLockNow) {
  // With no lock file yet, the lock counts as free.
  EXPECT_FALSE(platform::InstanceLockTaken(data_));  // no lock file yet
  FileLock holder;
  ASSERT_EQ(holder.Acquire(data_), LockResult::Acquired);
  EXPECT_TRUE(platform::InstanceLockTaken(data_));
  holder.Release();
  EXPECT_FALSE(platform::InstanceLockTaken(data_));
}

// A missing parent folder makes the lock file impossible to create; AcquireInstanceLock then
// reports no other holder, so the program can go on.
TEST_F(InstanceLock, LockFileThatCannotBeCreatedCountsAsFree) {
  std::string data = dir_ + "missing-dir/Pelk.DAT";
  FileLock lock;
  EXPECT_EQ(lock.Acquire(data), LockResult::Unavailable);
  EXPECT_FALSE(platform::AcquireInstanceLock(data));
}

// The child takes the lock, reports the result over the pipe, and pauses until killed; SIGKILL
// leaves it no chance to clean up, so the probe succeeds only if the lock ends with the process.
TEST_F(InstanceLock, KilledHolderProcessLeavesNoStaleLock) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    bool taken = platform::AcquireInstanceLock(data_);
    char c = taken ? 'T' : 'A';
    // _exit leaves the child without running the parent's exit handlers or the test framework's
    // shutdown.
    if (::write(ready[1], &c, 1) != 1) _exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  // The read blocks until the child has taken the lock, so the probe cannot run too early.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(c, 'A');
  FileLock probe;
  EXPECT_EQ(probe.Acquire(data_), LockResult::Taken);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Confirms that the child died of the signal and did not exit on its own.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(probe.Acquire(data_), LockResult::Acquired);
}

TEST_F(InstanceLock, ChildProgramsDoNotInheritTheLock) {
  ASSERT_FALSE(platform::AcquireInstanceLock(data_));
  // A program started from Pelk (fork + exec) must not keep the lock alive.
  // The pipe's write end closes at the exec: EOF tells that exec has happened.
  int execed[2];
  // O_CLOEXEC closes the child's copy of the write end at exec; once the parent has closed its own
  // copy, read returns 0.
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
  // Had the program started by exec inherited the lock, the probe below would get Taken while
  // sleep is still running.
  platform::ReleaseInstanceLock();
  FileLock probe;
  EXPECT_EQ(probe.Acquire(data_), LockResult::Acquired);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

}  // namespace
