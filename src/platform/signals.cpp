#include "platform/signals.h"

#include <atomic>

namespace platform {
namespace { ExitHook g_hook = nullptr; std::atomic<bool> g_exiting{false}; }
void SetExitHook(ExitHook hook) { g_hook = hook; }
void InstallSignalHandlers() {}
bool BeginExit() { return !g_exiting.exchange(true); }
void RegisterTerminalRestore(int, int, const termios*, const char*) {}
void UnregisterTerminalRestore() {}
void RestoreTerminalNow() {}
}  // namespace platform
