// Signals: nothing the user types ends the program (Ctrl-C, Ctrl-\, Ctrl-Z
// are keys in raw mode, and SIGINT/SIGQUIT/SIGTSTP are ignored besides);
// SIGTERM, SIGHUP and the fatal signals restore the terminal and call the
// program's exit hook once with a runtime error code.
//
// Use, at the very start of main (before any thread starts):
//   platform::SetExitHook(&MyExitHandler);
//   platform::InstallSignalHandlers();
//
// Codes passed to the hook: SIGSEGV 204, SIGFPE 200, SIGBUS/SIGILL 216,
// SIGABRT 217, SIGTERM/SIGHUP 0 (an orderly request to end).
#pragma once

#include <termios.h>

namespace platform {

// code: runtime error code; isSignalTermination: true when called from a
// signal. The hook is called after the terminal was restored (cooked mode,
// normal screen, cursor shown). It should end the process itself (_exit or
// std::quick_exit); when it returns, the process ends with _exit(code).
//
// For fatal signals (SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT) the hook runs
// inside the signal handler of the faulting thread: keep it to write()/open()
// and other async-signal-safe calls as far as you can. For SIGTERM and SIGHUP
// it runs on a thread of its own (signals are taken with sigwait), so it may
// use ordinary code, but it must not wait for the main thread.
using ExitHook = void (*)(int code, bool isSignalTermination);

void SetExitHook(ExitHook hook);

// Installs the handlers; call once before any other thread starts, because
// SIGTERM and SIGHUP are blocked in every thread and taken by a watcher thread.
void InstallSignalHandlers();

// Every end of the program runs the exit handler exactly once: the first
// caller of BeginExit() gets true, every later one false. The normal exit path
// of the program calls it too, so that a signal during the normal exit does
// not run the handler a second time.
bool BeginExit();

// SIGTERM or SIGHUP when one of them ended the program, else 0.
int TerminationSignal();

// The terminal modes to undo on a signal: the terminal console registers its
// saved state here (fd, termios and the reset sequence) so that a signal
// handler can restore it with write() and tcsetattr() only.
void RegisterTerminalRestore(int inFd, int outFd, const termios* saved, const char* resetSequence);
void UnregisterTerminalRestore();
// Restores the registered terminal at most once; async-signal-safe.
void RestoreTerminalNow();
// True once RestoreTerminalNow() restored the terminal: nothing more is drawn.
bool TerminalRestored();
// The console brackets each write to the terminal with these, so that a
// restore from another thread waits for a write in progress instead of
// having a screen update land after it. BeginTerminalOutput() returns false
// (and the write must not happen) once the terminal has been restored.
bool BeginTerminalOutput();
void EndTerminalOutput();

}  // namespace platform
