#include "app/exit_handler.h"

#include <unistd.h>

#include <cstdio>

#include "core/config.h"
#include "core/error_texts.h"
#include "core/lock_dialog.h"
#include "core/run_flags.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/signals.h"
#include "store/address_list.h"
#include "core/title_clock.h"

using namespace platform::literals;

namespace app {

namespace {

// The program's list, set once by InstallExitHandler before any signal
// handler runs. The handler may run from a signal at any moment and after
// RunPelk has returned, so it cannot be handed the list as an argument:
// this is the one place that keeps it.
const store::AddressList* exitList = nullptr;

void WriteAllBytes(const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

// Steps 2 to 8; the terminal has been restored by the caller.
void ExitSteps(int code, bool runtimeError, bool fromSignal, std::string_view detail = {}) {
  if (fromSignal)
    core::RequestClockStop();
  else
    core::StopClock();
  if (exitList) core::ReleaseLockAtExit(*exitList);
  const bool abnormal = core::AbnormalEnd.load() || runtimeError;
  core::AbnormalEnd = false;  // reported now; no second report follows
  WriteAllBytes(ExitScreenText(abnormal, code, core::TheConfig().SPRACHE == 1, detail));
}

void SignalHook(int code, bool isSignalTermination) {
  ExitSteps(code, code != 0, isSignalTermination);
  // Ended from outside: the shell's convention (128 + signal), never success.
  int signal = platform::TerminationSignal();
  ::_exit(code == 0 && signal != 0 ? 128 + signal : code);
}

}  // namespace

std::string ExitScreenText(bool abnormal, int code, bool english, std::string_view detail) {
  const std::string red = "\x1b[0;97;41m";
  const std::string normal = "\x1b[0m";
  std::string out;
  out += normal + "\x1b[?25h\x1b[H\x1b[2J";
  out += "\x1b[2;1H" + red + platform::Utf8FromCp850("┌───────────────────────────────┐"_cp);
  out += "\x1b[3;1H" + red + platform::Utf8FromCp850("│  »Winners don't use Windows«  │"_cp);
  out += "\x1b[4;1H" + red + platform::Utf8FromCp850("└───────────────────────────────┘"_cp);
  out += normal + "\x1b[7;1H";
  if (abnormal) {
    out += english ? "-=> Program aborted! <=-" : "-=> Programm abgebrochen! <=-";
    out += "\r\n";
    out += platform::Utf8FromCp850(core::RuntimeErrorReport(code));
    out += "\r\n";
    if (!detail.empty()) out += std::string(detail) + "\r\n";
  }
  return out;
}

void InstallExitHandler(const store::AddressList& list) {
  exitList = &list;
  platform::SetExitHook(&SignalHook);
  platform::InstallSignalHandlers();
}

void RunExitHandler(int code, bool runtimeError, std::string_view detail) {
  if (platform::BeginExit()) {
    core::StopClock();
    if (platform::HasConsole()) {
      platform::TheConsole().Flush();
      platform::TheConsole().Restore();
    }
    platform::RestoreTerminalNow();
    ExitSteps(code, runtimeError, false, detail);
    std::fflush(nullptr);
    ::_exit(code);
  }
  // A signal got there first; its handler ends the process.
  for (;;) ::pause();
}

}  // namespace app
