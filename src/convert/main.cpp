// Pelkup: converts a data file of an older version.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "convert/pelkup.h"
#include "convert/usage.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "platform/linux_options.h"

namespace {

// Only on a terminal: tcflush drops keys that were typed ahead but not yet read, so they cannot
// answer a later prompt.
void DiscardKeys() {
  if (::isatty(STDIN_FILENO)) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// One key, without echo and without waiting for Enter on a terminal.
void WaitKey() {
  // With input redirected, one character or the end of input is taken.
  if (!::isatty(STDIN_FILENO)) {
    std::cin.get();
    return;
  }
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ICANON each byte is returned as typed, and VMIN 1 with VTIME 0 waits for exactly one.
  // Without ECHO the key is not shown. The read is retried on EINTR, and the saved settings are
  // put back afterwards.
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

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Help and version are answered before the file places are set up, so they work even where that
  // setup fails.
  switch (platform::FindLinuxOption(args)) {
    case platform::LinuxOption::Help:
      return platform::WriteToStdout(convert::HelpText(platform::GermanLocale())) ? 0 : 1;
    case platform::LinuxOption::Version: return platform::WriteToStdout(convert::VersionText()) ? 0 : 1;
    case platform::LinuxOption::None: break;
  }
  platform::FilePlaces places;
  if (const std::string error = platform::SetUpFilePlaces({}, &places); !error.empty()) {
    std::fprintf(stderr, "Pelkup: %s\n", error.c_str());
    return 1;
  }
  convert::PelkupIo io;
  io.dir = convert::ConvertFolder(platform::FileExists("Pelk.DAT"), places.dataDir);
  io.in = &std::cin;
  io.out = &std::cout;
  io.colors = ::isatty(STDOUT_FILENO) != 0;
  // Only with a terminal on standard output: the sequences clear the screen and move the cursor
  // home.
  if (io.colors) io.clearScreen = [] { std::cout << "\x1b[2J\x1b[H"; };
  io.discardKeys = DiscardKeys;
  io.waitKey = WaitKey;
  return convert::RunPelkup(io);
}
