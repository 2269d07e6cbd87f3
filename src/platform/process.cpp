/*
 * Finds programs along PATH and runs one in the foreground of our terminal. RunProgram resolves
 * the program, or puts /bin/sh in front of a ".sh" script, builds a null-ended argv, flushes and
 * suspends the console, then forks. The child resets its signals and calls execv. A close-on-exec
 * pipe tells the parent whether exec failed. The parent waits for the child, works out the status
 * and resumes the console.
 */
#include "platform/process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

#include "platform/console.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// stat follows links, so a link to an executable counts; access checks against the real user.
bool IsExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The child gets the signal dispositions and mask of an ordinary program.
void ResetSignalsForChild() {
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGTERM, SIGHUP, SIGSEGV, SIGFPE, SIGBUS,
                  SIGILL, SIGABRT, SIGWINCH})
    ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
  const char* path = std::getenv("PATH");
  // An empty entry stands for the current folder. For example, "/usr/bin::/bin" tries
  // "/usr/bin/name", "./name" and then "/bin/name".
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    size_t end = dirs.find(':');
    std::string_view dir = dirs.substr(0, end);
    std::string candidate;
    candidate.reserve(dir.size() + name.size() + 2);
    candidate.append(dir.empty() ? std::string_view(".") : dir).append("/").append(name);
    if (IsExecutableFile(candidate)) return candidate;
    // The last entry is tried before giving up.
    if (end == std::string_view::npos) return "";
    dirs.remove_prefix(end + 1);
  }
}

bool IsExecutableProgram(const std::string& name) { return !FindProgram(name).empty(); }

int RunProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  // The copy gives mutable buffers for char* and room to insert "/bin/sh"; args must not change
  // after cargv points into it.
  std::vector<std::string> args = argv;
  std::string program;
  if (EndsWith(args[0], ".sh")) {
    // A shell script runs through /bin/sh; it need not be executable, only readable.
    std::string script = args[0].find('/') == std::string::npos && !FindProgram(args[0]).empty()
                             ? FindProgram(args[0])
                             : args[0];
    if (::access(script.c_str(), R_OK) != 0) return -1;
    args[0] = script;
    // args becomes {"/bin/sh", script, rest...}.
    args.insert(args.begin(), "/bin/sh");
    program = "/bin/sh";
  } else {
    program = FindProgram(args[0]);
    if (program.empty()) return -1;
  }
  std::vector<char*> cargv;
  cargv.reserve(args.size() + 1);
  for (std::string& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  // Report a failed exec through a close-on-exec pipe.
  int errPipe[2];
  // A successful exec closes the write end, so the parent reads EOF; a failed one writes errno,
  // which is exactly sizeof(int) bytes.
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return -1;
  UniqueFd readEnd(errPipe[0]), writeEnd(errPipe[1]);

  bool console = HasConsole();
  if (console) {
    TheConsole().Flush();
    // This happens before fork, so the child finds the terminal in its ordinary state.
    TheConsole().Suspend();
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    readEnd.Reset();
    ResetSignalsForChild();
    ::execv(program.c_str(), cargv.data());
    int err = errno;
    [[maybe_unused]] ssize_t n = ::write(writeEnd.Get(), &err, sizeof err);
    ::_exit(127);
  }
  // The parent's copy must be closed first, or the read below would never see EOF.
  writeEnd.Reset();
  int status = -1;
  if (pid > 0) {
    int err = 0;
    ssize_t got;
    do got = ::read(readEnd.Get(), &err, sizeof err);
    while (got < 0 && errno == EINTR);
    int ws = 0;
    pid_t w;
    do w = ::waitpid(pid, &ws, 0);
    while (w < 0 && errno == EINTR);
    // A child killed by SIGINT (2) gives 128 + 2 = 130.
    if (got == ssize_t(sizeof err)) status = -1;  // exec failed
    else if (w == pid && WIFEXITED(ws)) status = WEXITSTATUS(ws);
    else if (w == pid && WIFSIGNALED(ws)) status = 128 + WTERMSIG(ws);
  }
  readEnd.Reset();
  // This also runs when fork failed, in which case the status stays -1.
  if (console) TheConsole().Resume();
  return status;
}

}  // namespace platform
