// Pelk: the address manager.
#include <new>
#include <string>
#include <vector>

#include "app/exit_handler.h"
#include "app/startup.h"
#include "platform/console.h"
#include "platform/runtime_error.h"
#include "platform/terminal_console.h"
#include "store/address_list.h"

int main(int argc, char** argv) {
  // The one list of the run. It lives here rather than in RunPelk because
  // the exit handler reads it after RunPelk has returned.
  store::AddressList list;
  app::InstallExitHandler(list);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = 0;
  bool runtimeError = false;
  try {
    platform::SetConsole(platform::OpenTerminal(platform::TerminalOptions{}));
    code = app::RunPelk(list, args);
  } catch (const platform::RuntimeError& e) {
    code = e.code;
    runtimeError = e.code != 0;
  } catch (const std::bad_alloc&) {
    code = 203;
    runtimeError = true;
  }
  app::RunExitHandler(code, runtimeError);
}
