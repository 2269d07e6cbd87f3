#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstring>
#include <mutex>

namespace platform {

bool IsEcmaRepeat(const char* rep) {
  // The form that repeats whatever was printed last, so that the renderer
  // can send the character itself first.
  static constexpr char kEcma[] = "%p1%c\x1b[%p2%{1}%-%db";
  return rep != nullptr && std::strcmp(rep, kEcma) == 0;
}

bool TerminalHasRepeat(const std::string& term) {
  if (term.empty()) return false;
  // setupterm keeps its result in a global of the library.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  TERMINAL* const previous = cur_term;
  int error = 0;
  // fd -1: look the entry up only, touch no terminal; errors come back in
  // `error` instead of being printed.
  if (setupterm(term.c_str(), -1, &error) != OK) {
    set_curterm(previous);
    return false;
  }
  char* rep = tigetstr(const_cast<char*>("rep"));
  const bool ecma = rep != reinterpret_cast<char*>(-1) && IsEcmaRepeat(rep);
  TERMINAL* const loaded = cur_term;
  set_curterm(previous);
  del_curterm(loaded);
  return ecma;
}

bool RepeatsEveryCharacter(const char* xtermVersion, const char* tmux, const char* sty) {
  const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  return set(xtermVersion) && std::strncmp(xtermVersion, "XTerm(", 6) == 0 && !set(tmux) && !set(sty);
}

}  // namespace platform
