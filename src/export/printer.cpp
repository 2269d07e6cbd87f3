/*
 * Gathers a print job in memory between PrinterOpen and PrinterClose, then runs the spooler
 * command with the job piped to its standard input. SendToSpooler makes two close-on-exec pipes
 * and starts the command through Spawn. One poll loop then both feeds the job and drains the
 * spooler's error output, so neither side stalls on a full pipe. It waits for the child: a zero
 * exit status gives an empty result, anything else gives error 31 with the spooler's first
 * complaint line, or the command with its exit code or signal. PrinterClose turns a failure into
 * the error box.
 */
#include "export/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/export_error_box.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "tui/dialogs.h"

// Passed to posix_spawnp so the spooler runs with this process's environment.
extern char** environ;

namespace exports {

namespace {

// Returned whenever the spooler started but did not end with exit status 0.
constexpr int kGeneralFailure = 31;
// Error output beyond this is still read but dropped, so the pipe keeps draining.
constexpr size_t kMaxErrorOutput = 4096;
constexpr size_t kMaxMessage = 66;  // fits the error box

// open tells PrinterClose whether a job was started; job holds the bytes gathered so far.
struct PrinterFile {
  bool open = false;
  std::string job;
};

PrinterFile g_printer;
std::vector<std::string> g_spooler = {"lp", "-o", "raw"};

// Words separated by single spaces: {"lp", "-o", "raw"} gives "lp -o raw".
std::string Joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// Setting -1 makes a second call harmless; the poll loop reads fd >= 0 as "still open".
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The first line the spooler complained with, as one line of code page 850.
std::string FirstLine(const std::string& utf8) {
  // Each line is converted, stripped of characters below 0x20 (CR and tab included) and trimmed at
  // both ends; the first non-blank result wins, cut to 66 characters. For "\n  lp: error\r\n" the
  // empty first line is skipped and "lp: error" returned.
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string line;
    for (char c : platform::Cp850FromUtf8(std::string_view(utf8).substr(start, end - start)))
      if (static_cast<unsigned char>(c) >= 0x20) line += c;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) {
      line.erase(0, first);
      if (line.size() > kMaxMessage) line.resize(kMaxMessage);
      return line;
    }
    start = end + 1;
  }
  // No visible character anywhere; the caller then builds its own message.
  return {};
}

// Writing into the pipe of a spooler that has ended must not end us: SIGPIPE
// is held back on this thread while the job is written, and dropped after.
class PipeSignalBlock {
 public:
  PipeSignalBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  // A SIGPIPE that arrived while blocked is taken off with a zero timeout before the mask is
  // restored; otherwise unblocking would deliver it. When SIGPIPE was already blocked before, a
  // pending one is left alone.
  ~PipeSignalBlock() {
    sigset_t pending;
    if (!sigismember(&old_, SIGPIPE) && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
      timespec zero{};
      ::sigtimedwait(&pipe_, nullptr, &zero);
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalBlock(const PipeSignalBlock&) = delete;
  PipeSignalBlock& operator=(const PipeSignalBlock&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
};

// Starts command with its standard input from jobFd, output to /dev/null and
// error output to errFd. 0 or the errno value of the failure.
int Spawn(const std::vector<std::string>& command, int jobFd, int errFd, pid_t& pid) {
  // The file actions run in the child in this order. dup2 copies are not close-on-exec, while the
  // original pipe ends are, so after exec the child holds only 0, 1 and 2.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attr);
  ::posix_spawn_file_actions_adddup2(&actions, jobFd, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  // The child gets the signal handling a program expects, not ours.
  sigset_t all, none;
  // Without the mask reset the child would inherit this thread's blocked signals.
  sigfillset(&all);
  sigemptyset(&none);
  ::posix_spawnattr_setsigdefault(&attr, &all);
  ::posix_spawnattr_setsigmask(&attr, &none);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // posix_spawnp searches PATH for argv[0] and returns the error number instead of setting errno.
  int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attr);
  return rc;
}

}  // namespace

const std::vector<std::string>& SpoolerCommand() { return g_spooler; }
void SetSpoolerCommand(std::vector<std::string> command) { g_spooler = std::move(command); }

SpoolResult SendToSpooler(const std::vector<std::string>& command, std::string_view job) {
  const std::string shown = Joined(command);
  // An empty command or program name gives error 2 and spawns nothing.
  if (command.empty() || command[0].empty()) return {2, shown};
  int in[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return {platform::DosErrorFromErrno(errno), shown};
  // The first pipe is closed before returning, so no descriptor is left behind.
  if (::pipe2(err, O_CLOEXEC) != 0) {
    int e = errno;
    ::close(in[0]);
    ::close(in[1]);
    return {platform::DosErrorFromErrno(e), shown};
  }
  pid_t pid = -1;
  int rc = Spawn(command, in[0], err[1], pid);
  // Closing the child's ends here matters: with err[1] still open err[0] would never reach
  // end-of-file, and with in[0] open writes after the spooler exits would fill the pipe instead of
  // failing.
  CloseFd(in[0]);
  CloseFd(err[1]);
  if (rc != 0) {
    CloseFd(in[1]);
    CloseFd(err[0]);
    return {platform::DosErrorFromErrno(rc), shown};
  }

  std::string errorOutput;
  {
    PipeSignalBlock block;
    ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
    size_t written = 0;
    // An empty job closes the input at once, so the spooler sees end-of-file immediately.
    if (job.empty()) CloseFd(in[1]);
    // Runs until both pipes are closed: the input when the job is written or a write fails, the
    // error pipe at end-of-file or on a read error.
    while (in[1] >= 0 || err[0] >= 0) {
      pollfd fds[2];
      nfds_t n = 0;
      if (err[0] >= 0) fds[n++] = {err[0], POLLIN, 0};
      if (in[1] >= 0) fds[n++] = {in[1], POLLOUT, 0};
      // No timeout; EINTR retries, any other poll failure leaves the loop with the pipes closed
      // below.
      if (::poll(fds, n, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (nfds_t i = 0; i < n; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == err[0]) {
          char buffer[1024];
          ssize_t got = ::read(err[0], buffer, sizeof buffer);
          if (got > 0) {
            // Example: with 4000 bytes held and 1024 read, room is 96, so 96 are kept.
            size_t room = kMaxErrorOutput - std::min(kMaxErrorOutput, errorOutput.size());
            errorOutput.append(buffer, std::min(room, size_t(got)));
          } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            CloseFd(err[0]);
          }
        } else {
          // At most 65536 bytes per write; a 100000-byte job takes two or more writes, depending
          // on how much the pipe accepts.
          size_t chunk = std::min<size_t>(job.size() - written, 1 << 16);
          // Once the spooler has exited this fails with EPIPE instead of a signal, because of the
          // block above.
          ssize_t put = ::write(in[1], job.data() + written, chunk);
          if (put > 0) written += size_t(put);
          // A spooler that stops reading has said its last word: its exit status.
          if (written == job.size() || (put < 0 && errno != EINTR && errno != EAGAIN)) CloseFd(in[1]);
        }
      }
    }
    CloseFd(in[1]);
    CloseFd(err[0]);
  }

  int status = 0;
  // Retried on EINTR; reaping also keeps the spooler from lingering as a zombie.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {platform::DosErrorFromErrno(errno), shown};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::string message = FirstLine(errorOutput);
  if (message.empty()) {
    // For example "lp -o raw: exit 1", then cut to 66 characters.
    message = shown + (WIFEXITED(status) ? ": exit " + std::to_string(WEXITSTATUS(status))
                                         : ": signal " + std::to_string(WTERMSIG(status)));
    if (message.size() > kMaxMessage) message.resize(kMaxMessage);
  }
  return {kGeneralFailure, message};
}

void PrinterOpen() {
  g_printer.open = true;
  g_printer.job.clear();
}

void PrinterWrite(std::string_view text) { g_printer.job += text; }

void PrinterWriteLn(std::string_view text) {
  g_printer.job += text;
  g_printer.job += "\r\n";
}

const std::string& PrinterJob() { return g_printer.job; }

// Not open: nothing is sent and true comes back. open is cleared before sending, so a second close
// sends nothing; the job stays readable through PrinterJob until the next PrinterOpen.
bool PrinterClose() {
  if (!g_printer.open) return true;
  g_printer.open = false;
  SpoolResult result = SendToSpooler(SpoolerCommand(), g_printer.job);
  if (result.osError == 0) return true;
  core::ExportErrorBox(result.osError, tui::ByLanguage("Drucker nicht bereit", "Printer not ready"),
                       result.message);
  return false;
}

}  // namespace exports
