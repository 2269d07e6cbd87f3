// Pelk: the address manager.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/exit_handler.h"
#include "app/startup.h"
#include "app/terminal_checks.h"
#include "platform/console.h"
#include "platform/file_places.h"
#include "platform/linux_options.h"
#include "platform/runtime_error.h"
#include "platform/terminal_console.h"
#include "store/address_list.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Answered before the terminal is touched, so they work in pipes too.
  switch (platform::FindLinuxOption(args)) {
    case platform::LinuxOption::Help: return platform::WriteToStdout(app::HelpText(platform::GermanLocale())) ? 0 : 1;
    case platform::LinuxOption::Version: return platform::WriteToStdout(app::VersionText()) ? 0 : 1;
    case platform::LinuxOption::None: break;
  }
  if (const std::string problem = app::TerminalProblem(app::MeasureTerminal(), platform::GermanLocale());
      !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  const app::CommandLine cl = app::ParseCommandLine(args, "");
  if (!cl.usage) {
    const std::string error =
        platform::SetUpFilePlaces(platform::PlaceOptions{cl.dataGiven ? cl.dataFile : "", cl.configFile});
    if (!error.empty()) {
      std::fprintf(stderr, "Pelk: %s\n", error.c_str());
      return 1;
    }
  }

  // The one list of the run. It lives here rather than in RunPelk because
  // the exit handler reads it after RunPelk has returned.
  store::AddressList list;
  app::InstallExitHandler(list);
  int code = 0;
  bool runtimeError = false;
  std::string detail;
  try {
    platform::SetConsole(platform::OpenTerminal(platform::TerminalOptions{}));
    code = app::RunPelk(list, args);
  } catch (const platform::RuntimeError& e) {
    code = e.code;
    runtimeError = e.code != 0;
    if (runtimeError) detail = e.detail;
  } catch (const std::bad_alloc&) {
    code = 203;
    runtimeError = true;
  }
  app::RunExitHandler(code, runtimeError, detail);
}
