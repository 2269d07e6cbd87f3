// Pelkcolor: shows the 256 text attributes of the console by number.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "colors/color_viewer.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/terminal_console.h"

namespace {

// SIGTERM/SIGHUP: the terminal is already restored; just end.
void EndOnSignal(int code, bool) { std::_Exit(code); }

}  // namespace

int main(int argc, char** argv) {
  platform::SetExitHook(&EndOnSignal);
  platform::InstallSignalHandlers();
  try {
    // The normal screen, so the table stays visible after the program ends.
    platform::SetConsole(platform::OpenTerminal(platform::TerminalOptions{.alternateScreen = false}));
    int rc = colors::RunColorViewer(colors::ProgramName(argc > 0 && argv[0] ? argv[0] : "Pelkcolor"));
    platform::TheConsole().Flush();
    platform::TheConsole().Restore();
    platform::BeginExit();
    return rc;
  } catch (const std::exception& e) {
    if (platform::HasConsole()) platform::TheConsole().Restore();
    std::fprintf(stderr, "Pelkcolor: %s\n", e.what());
    return 1;
  }
}
