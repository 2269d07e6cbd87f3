// Pelkup: converts a data file of an older version in the current directory.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "convert/pelkup.h"

namespace {

void DiscardKeys() {
  if (::isatty(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// One key, without echo and without waiting for Enter on a terminal.
void WaitKey() {
  if (!::isatty(STDIN_FILENO)) {
    std::cin.get();
    return;
  }
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char c;
  while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

int main() {
  convert::PelkupIo io;
  io.in = &std::cin;
  io.out = &std::cout;
  io.colors = ::isatty(STDOUT_FILENO) != 0;
  if (io.colors) io.clearScreen = [] { std::cout << "\x1b[2J\x1b[H"; };
  io.discardKeys = DiscardKeys;
  io.waitKey = WaitKey;
  return convert::RunPelkup(io);
}
