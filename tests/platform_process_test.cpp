// Child programs: found through PATH, run without a shell, the terminal
// handed over and taken back.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/process.h"
#include "platform/virtual_console.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Each test gets a private folder named after the process id and a VirtualConsole installed as the
// console, so the suspend and resume counts can be read back. console_ only borrows that console
// and is valid until TearDown replaces it with nullptr.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pelk_process_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    auto con = std::make_unique<VirtualConsole>();
    console_ = con.get();
    SetConsole(std::move(con));
  }
  void TearDown() override {
    SetConsole(nullptr);
    fs::remove_all(dir_);
  }
  // Writes the text first and then sets the permissions, so the file can be left without execute
  // bits.
  std::string Write(const std::string& name, const std::string& text, fs::perms perms) {
    fs::path p = dir_ / name;
    std::ofstream(p) << text;
    fs::permissions(p, perms);
    return p.string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  VirtualConsole* console_ = nullptr;
};

TEST_F(ProcessTest, RunsProgramsAndReportsTheirExitStatus) {
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 3"}), 3);
  // One run hands the terminal over once and takes it back once.
  EXPECT_EQ(console_->suspends(), 1);
  EXPECT_EQ(console_->resumes(), 1);
  EXPECT_EQ(RunProgram({"/bin/sh", "-c", "exit 0"}), 0);
  // A child killed by a signal reports 128 plus the signal number, here 137 for SIGKILL.
  EXPECT_EQ(RunProgram({"sh", "-c", "kill -9 $$"}), 128 + 9);
}

TEST_F(ProcessTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  std::string target = (dir_ / "out.txt").string();
  // sh sets $0 to target and $1 and $2 to the next two arguments. The quotes, the semicolon and
  // $(x) arrive as plain text because no shell parses the argument list.
  EXPECT_EQ(RunProgram({"sh", "-c", "printf '%s|%s' \"$1\" \"$2\" > \"$0\"", target, "Müller; rm -rf $(x)", "\"q\""}), 0);
  EXPECT_EQ(Read("out.txt"), "Müller; rm -rf $(x)|\"q\"");
}

TEST_F(ProcessTest, ShellScriptsRunThroughBinSh) {
  // Not executable: a .sh file still runs through /bin/sh.
  std::string script = Write("hello.sh", "printf '%s' \"$1\" > \"$(dirname \"$0\")/got.txt\"\nexit 5\n",
                             fs::perms::owner_read | fs::perms::owner_write);
  // The script's own exit status, 5, comes back.
  EXPECT_EQ(RunProgram({script, "Anna Maier"}), 5);
  EXPECT_EQ(Read("got.txt"), "Anna Maier");
}

TEST_F(ProcessTest, ProgramsThatCannotStartGiveMinusOne) {
  EXPECT_EQ(RunProgram({}), -1);
  EXPECT_EQ(RunProgram({""}), -1);
  EXPECT_EQ(RunProgram({"/no/such/program"}), -1);
  EXPECT_EQ(RunProgram({"no-such-program-pelk-test"}), -1);
  std::string plain = Write("plain", "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(RunProgram({plain}), -1);
  EXPECT_EQ(RunProgram({(dir_ / "missing.sh").string()}), -1);
  // An executable file the kernel cannot run.
  std::string junk = Write("junk", "\x7f" "ELF garbage", fs::perms::owner_all);
  EXPECT_EQ(RunProgram({junk}), -1);
  // Starts that fail still pair every suspend with a resume, so the terminal is taken back each
  // time.
  EXPECT_EQ(console_->suspends(), console_->resumes());
}

TEST_F(ProcessTest, FindsExecutableRegularFilesOnly) {
  EXPECT_TRUE(IsExecutableProgram("sh"));
  EXPECT_TRUE(IsExecutableProgram("/bin/sh"));
  EXPECT_FALSE(IsExecutableProgram(""));
  EXPECT_FALSE(IsExecutableProgram("/etc/passwd"));
  EXPECT_FALSE(IsExecutableProgram(dir_.string()));
  EXPECT_FALSE(IsExecutableProgram("no-such-program-pelk-test"));
  std::string tool = Write("mytool", "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
  EXPECT_TRUE(IsExecutableProgram(tool));
  // The name is looked up through PATH, and only the last three characters of the full path are
  // compared.
  EXPECT_EQ(FindProgram("sh").substr(FindProgram("sh").size() - 3), "/sh");
}

TEST_F(ProcessTest, ChildGetsOrdinarySignals) {
  // We ignore SIGINT; the child must not inherit that.
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old);
  // If the ignored disposition reached the child, kill -INT would have no effect and the script
  // would exit 0.
  int status = RunProgram({"sh", "-c", "kill -INT $$; exit 0"});
  // Restored before the check, so a failing expectation still leaves SIGINT handling as it was.
  sigaction(SIGINT, &old, nullptr);
  EXPECT_EQ(status, 128 + SIGINT);
}

}  // namespace
}  // namespace platform
