#include "platform/terminal_console.h"

namespace platform {

TerminalConsole::TerminalConsole(const TerminalOptions& options) : Console(80, 25), opt_(options) {}
TerminalConsole::~TerminalConsole() { Restore(); }
void TerminalConsole::Flush() {}
bool TerminalConsole::KeyPressed() { return false; }
uint8_t TerminalConsole::ReadKey() { return 0x1B; }
void TerminalConsole::Beep() {}
void TerminalConsole::Tone(int hz, int ms) { Console::Tone(hz, ms); }
void TerminalConsole::Suspend() {}
void TerminalConsole::Resume() {}
void TerminalConsole::Restore() {}
bool TerminalConsole::KittyKeyboard() const { return false; }

std::unique_ptr<Console> OpenTerminal(const TerminalOptions& o) { return std::make_unique<TerminalConsole>(o); }
void SetNumLock(bool) {}

}  // namespace platform
