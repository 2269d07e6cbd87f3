#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace platform {

namespace {

std::atomic<ExitHook> g_hook{nullptr};
std::atomic<bool> g_exiting{false};

// The terminal to restore, set up in ordinary code before any signal needs it.
struct TerminalSlot {
  int inFd = -1, outFd = -1;
  termios saved{};
  bool haveSaved = false;
  char reset[256] = {};
  size_t resetLen = 0;
};
TerminalSlot g_slot;
std::atomic<bool> g_registered{false};
std::atomic<bool> g_restored{false};
std::atomic<int> g_writers{0};  // console writes in progress

void WriteFully(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= size_t(w);
  }
}

int CodeOfSignal(int sig) {
  switch (sig) {
    case SIGSEGV: return 204;
    case SIGFPE: return 200;
    case SIGBUS: case SIGILL: return 216;
    case SIGABRT: return 217;
    default: return 0;  // SIGTERM, SIGHUP: asked to end
  }
}

void Restore(bool waitForWriters) {
  if (!g_registered.load()) return;
  if (g_restored.exchange(true)) return;
  // Another thread may be in the middle of a screen update: let it finish
  // (briefly; a terminal that takes no more output must not stop the exit).
  for (int i = 0; waitForWriters && g_writers.load() > 0 && i < 200; ++i) ::usleep(1000);
  WriteFully(g_slot.outFd, g_slot.reset, g_slot.resetLen);
  if (g_slot.haveSaved) ::tcsetattr(g_slot.inFd, TCSAFLUSH, &g_slot.saved);
}

void EndBySignal(int code, bool waitForWriters) {
  Restore(waitForWriters);
  if (BeginExit()) {
    if (ExitHook hook = g_hook.load()) hook(code, true);
  }
  ::_exit(code);
}

// The faulting thread may be the one writing: no waiting here.
void OnFatalSignal(int sig) { EndBySignal(CodeOfSignal(sig), false); }

std::atomic<int> g_terminationSignal{0};

// SIGTERM and SIGHUP wait here, so the exit hook runs as ordinary code.
void WatchTermination(sigset_t set) {
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  g_terminationSignal = sig;
  EndBySignal(CodeOfSignal(sig), true);
}

// Room to handle a stack overflow.
alignas(16) char g_altStack[64 * 1024];

}  // namespace

void SetExitHook(ExitHook hook) { g_hook = hook; }

int TerminationSignal() { return g_terminationSignal.load(); }

bool BeginExit() { return !g_exiting.exchange(true); }

void InstallSignalHandlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;

  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) ::sigaction(sig, &ignore, nullptr);

  stack_t ss{};
  ss.ss_sp = g_altStack;
  ss.ss_size = sizeof g_altStack;
  ::sigaltstack(&ss, nullptr);

  struct sigaction fatal{};
  fatal.sa_handler = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  // A second fault inside the exit hook takes the default action.
  fatal.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT}) ::sigaction(sig, &fatal, nullptr);

  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // inherited by every later thread
  std::thread(WatchTermination, set).detach();
}

void RegisterTerminalRestore(int inFd, int outFd, const termios* saved, const char* resetSequence) {
  g_registered = false;
  g_slot.inFd = inFd;
  g_slot.outFd = outFd;
  g_slot.haveSaved = saved != nullptr;
  if (saved) g_slot.saved = *saved;
  size_t n = resetSequence ? std::strlen(resetSequence) : 0;
  if (n >= sizeof g_slot.reset) n = sizeof g_slot.reset - 1;
  if (n) std::memcpy(g_slot.reset, resetSequence, n);
  g_slot.resetLen = n;
  g_restored = false;
  g_registered = true;
}

void UnregisterTerminalRestore() { g_registered = false; }

void RestoreTerminalNow() { Restore(false); }

bool TerminalRestored() { return g_restored.load(); }

bool BeginTerminalOutput() {
  g_writers.fetch_add(1);
  if (!g_restored.load()) return true;
  g_writers.fetch_sub(1);
  return false;
}

void EndTerminalOutput() { g_writers.fetch_sub(1); }

}  // namespace platform
