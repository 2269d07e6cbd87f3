// Pelkcolor: shows the 256 text attributes of the console by number.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "colors/color_viewer.h"
#include "colors/usage.h"
#include "platform/console.h"
#include "platform/file_places.h"
#include "platform/linux_options.h"
#include "platform/signals.h"
#include "platform/terminal_console.h"

namespace {

// SIGTERM/SIGHUP: the terminal is already restored; just end.
void EndOnSignal(int code, bool) { std::_Exit(code); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Same places as every program, so the help names the configuration in use.
  platform::FilePlaces places;
  if (const std::string error = platform::SetUpFilePlaces({}, &places); !error.empty()) {
    std::fprintf(stderr, "Pelkcolor: %s\n", error.c_str());
    return 1;
  }
  switch (platform::FindLinuxOption(args)) {
    case platform::LinuxOption::Help:
      return platform::WriteToStdout(colors::HelpText(platform::GermanLocale(), places.configFile)) ? 0 : 1;
    case platform::LinuxOption::Version: return platform::WriteToStdout(colors::VersionText()) ? 0 : 1;
    case platform::LinuxOption::None: break;
  }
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
