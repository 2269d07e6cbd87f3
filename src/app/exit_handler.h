// The exit handler: runs exactly once at every end of the process (orderly
// quit, runtime error, SIGTERM/SIGHUP, fatal signal). It restores the
// terminal, shows the red box on the normal screen and, when the run did not
// end in an orderly way, the abort line and the runtime error report.
#pragma once

#include <string>
#include <string_view>

namespace store {
struct AddressList;
}

namespace app {

// Hooks the handler into the signal layer; call at the very start of main,
// before any thread starts. The handler reads the read-only state of list
// when it releases the instance lock, so list must live until the process
// ends.
void InstallExitHandler(const store::AddressList& list);

// The bytes written to the terminal after it was restored: clear screen,
// the red box at rows 2 to 4, cursor to row 7, and for an abnormal end the
// abort line and the report of `code`, then `detail` (what failed on which
// file) on a line of its own.
std::string ExitScreenText(bool abnormal, int code, bool english, std::string_view detail = {});

// The handler for the ends that main sees (return, runtime error caught).
// runtimeError: a runtime error with `code` is pending; `detail` says what
// failed on which file. Never returns.
[[noreturn]] void RunExitHandler(int code, bool runtimeError, std::string_view detail = {});

}  // namespace app
