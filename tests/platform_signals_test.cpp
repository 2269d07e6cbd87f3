// Signals end the program through the exit hook, once, with the terminal
// restored; keyboard signals never end it. Each case runs in a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "platform/signals.h"
#include "platform/terminal_console.h"

namespace platform {
namespace {

int g_report = -1;  // the child's end of the report pipe

// A single write with no buffering, so the text reaches the parent even when the child ends
// through _exit or a signal, neither of which flushes stdio.
void Report(const char* text) { [[maybe_unused]] ssize_t n = ::write(g_report, text, std::strlen(text)); }

// The report reads, for example, "hook 204 1;" for SIGSEGV; " restored" appears only once
// TerminalRestored is true.
void ReportingHook(int code, bool fromSignal) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "hook %d %d%s;", code, fromSignal ? 1 : 0, TerminalRestored() ? " restored" : "");
  Report(buf);
}

// Crashes from inside the hook, so a test can check the hook is not entered a second time.
void HookThatCrashes(int code, bool fromSignal) {
  ReportingHook(code, fromSignal);
  ::raise(SIGSEGV);
}

struct ChildResult {
  int status = 0;
  std::string report;
  // True only for a normal exit with that status; a child that was killed by a signal fails.
  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// Runs body in a child process that has installed the handlers with hook.
ChildResult RunChild(ExitHook hook, const std::function<void()>& body) {
  int p[2];
  EXPECT_EQ(::pipe(p), 0);
  // If body returns, the child reports it and exits with 7, so status 7 means the signals let it
  // live.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    g_report = p[1];
    SetExitHook(hook);
    InstallSignalHandlers();
    body();
    Report("body returned;");
    ::_exit(7);
  }
  ::close(p[1]);
  ChildResult r;
  char buf[256];
  // The parent closed its write end first, so read returns 0 once the child has ended and its end
  // is closed.
  ssize_t n;
  while ((n = ::read(p[0], buf, sizeof buf)) > 0) r.report.append(buf, size_t(n));
  ::close(p[0]);
  ::waitpid(pid, &r.status, 0);
  return r;
}

// The hook gets the runtime error code with fromSignal set, and no " restored" because these
// children open no terminal console.
TEST(Signals, FatalSignalsGiveTheirRuntimeErrorCodes) {
  struct Case {
    int sig;
    int code;
  } cases[] = {{SIGSEGV, 204}, {SIGFPE, 200}, {SIGBUS, 216}, {SIGILL, 216}, {SIGABRT, 217}};
  for (const Case& c : cases) {
    ChildResult r = RunChild(&ReportingHook, [&] { ::raise(c.sig); });
    EXPECT_TRUE(r.Exited(c.code)) << "signal " << c.sig << " status " << r.status;
    EXPECT_EQ(r.report, "hook " + std::to_string(c.code) + " 1;") << "signal " << c.sig;
  }
  // std::abort raises SIGABRT, so it must give 217 as well.
  ChildResult r = RunChild(&ReportingHook, [] { std::abort(); });
  EXPECT_TRUE(r.Exited(217));
}

TEST(Signals, TermAndHupEndThroughTheHook) {
  for (int sig : {SIGTERM, SIGHUP}) {
    ChildResult r = RunChild(&ReportingHook, [&] {
      ::kill(::getpid(), sig);
      // The body waits up to 5 seconds, so an exit with 0 comes from the signal path; a body that
      // returned would add "body returned;" and exit with 7.
      for (int i = 0; i < 500; ++i) ::usleep(10000);  // the watcher thread ends us
    });
    EXPECT_TRUE(r.Exited(0)) << "signal " << sig;
    EXPECT_EQ(r.report, "hook 0 1;") << "signal " << sig;
  }
}

TEST(Signals, KeyboardSignalsDoNotEndTheProgram) {
  ChildResult r = RunChild(&ReportingHook, [] {
    ::raise(SIGINT);
    ::raise(SIGQUIT);
    ::raise(SIGTSTP);
  });
  // Exit status 7 and no hook text show the child ran past all three signals.
  EXPECT_TRUE(r.Exited(7));
  EXPECT_EQ(r.report, "body returned;");
}

TEST(Signals, TheHookRunsExactlyOnce) {
  // A crash inside the hook does not call it again.
  ChildResult r = RunChild(&HookThatCrashes, [] {
    ::kill(::getpid(), SIGTERM);
    for (int i = 0; i < 500; ++i) ::usleep(10000);
  });
  // The crash inside the hook still ends the child with 204, yet the report holds the hook's text
  // only once.
  EXPECT_TRUE(r.Exited(204)) << r.status;
  EXPECT_EQ(r.report, "hook 0 1;");
  // A signal during the normal exit does not call it either.
  r = RunChild(&ReportingHook, [] {
    // Only the first BeginExit returns true; the SIGSEGV raised after it then ends the child with
    // 204 without calling the hook.
    if (BeginExit()) Report("normal exit;");
    if (BeginExit()) Report("second BeginExit was true;");
    ::raise(SIGSEGV);
  });
  EXPECT_TRUE(r.Exited(204));
  EXPECT_EQ(r.report, "normal exit;");
}

TEST(Signals, TerminalIsRestoredBeforeTheHook) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  ::ioctl(master, TIOCSWINSZ, &ws);
  // The larger pipe lets the console's output fit while the parent reads nothing until the child
  // has ended.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::fcntl(out[1], F_SETPIPE_SZ, 1 << 20);
  termios before{};
  ::tcgetattr(slave, &before);

  ChildResult r = RunChild(&ReportingHook, [&] {
    TerminalOptions o;
    o.inFd = slave;
    o.outFd = out[1];
    TerminalConsole con(o);
    con.WriteText(1, 1, "hello", 0x1E);
    con.Flush();
    ::raise(SIGSEGV);
  });
  ::close(out[1]);
  EXPECT_TRUE(r.Exited(204));
  EXPECT_EQ(r.report, "hook 204 1 restored;");
  std::string sent;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) sent.append(buf, size_t(n));
  ::close(out[0]);
  // These must be the last bytes the child sent, so the terminal was reset after the drawing and
  // nothing was drawn after the reset.
  const std::string reset = "\x1b[?2026l\x1b[<u\x1b[>4;0m\x1b[?2004l\x1b[0 q\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
  ASSERT_GE(sent.size(), reset.size());
  EXPECT_EQ(sent.substr(sent.size() - reset.size()), reset);
  termios after{};
  ::tcgetattr(slave, &after);
  // The slave's line and input modes must be back to what they were before the console put the
  // terminal into raw mode.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace platform
