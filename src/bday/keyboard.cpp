/*
 * Switches standard input into a non-canonical, echo-free mode with signals off for the closing
 * key wait, and restores it afterwards. RawKeys saves the settings in a file-level global shared
 * with the signal handler. On SIGTERM, SIGHUP or SIGQUIT, the handler restores the settings and
 * the text colours, then re-raises the signal with its default action. KeyWaiting polls without
 * blocking, WaitForKey blocks, and DropKeys flushes pending input.
 */
#include "bday/keyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace bday {

namespace {
termios g_saved;
// Tells the handler whether g_saved holds settings to write back; it is set only after raw mode
// took effect.
volatile sig_atomic_t g_rawActive = 0;
struct sigaction g_oldActions[3];
constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGQUIT};

void RestoreOnSignal(int sig) {
  if (g_rawActive) ::tcsetattr(0, TCSANOW, &g_saved);
  g_rawActive = 0;
  static const char kReset[] = "\x1b[0m";
  if (::isatty(1) == 1) (void)!::write(1, kReset, sizeof kReset - 1);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}
}  // namespace

bool InteractiveInput() { return ::isatty(0) == 1; }

RawKeys::RawKeys() {
  if (!InteractiveInput() || ::tcgetattr(0, &g_saved) != 0) return;
  termios raw = g_saved;
  // With ISIG off, Ctrl-C arrives as a byte and raises no signal.
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~tcflag_t(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  struct sigaction sa {};
  sa.sa_handler = RestoreOnSignal;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &sa, &g_oldActions[i]);
  // If raw mode cannot be set, the handlers just installed are put back, so nothing stays changed
  // and active_ remains false.
  if (::tcsetattr(0, TCSANOW, &raw) != 0) {
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &g_oldActions[i], nullptr);
    return;
  }
  g_rawActive = 1;
  active_ = true;
}

RawKeys::~RawKeys() {
  if (!active_) return;
  ::tcsetattr(0, TCSANOW, &g_saved);
  g_rawActive = 0;
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &g_oldActions[i], nullptr);
}

bool KeyWaiting() {
  pollfd p{0, POLLIN, 0};
  // POLLHUP counts as well, so closed input ends the tune just as a key does.
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
}

void WaitForKey() {
  unsigned char c;
  for (;;) {
    const ssize_t n = ::read(0, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    return;  // a key, or the end of input: either way no more waiting
  }
}

void DropKeys() {
  if (InteractiveInput()) ::tcflush(0, TCIFLUSH);
}

}  // namespace bday
