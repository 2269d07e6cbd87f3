// What the terminfo database says about a terminal type, as far as the
// renderer needs it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether the terminal type (a TERM value) repeats the preceding character
// with ECMA-48 REP (CSI n b), which terminfo gives as the "rep" capability.
// Unknown types, a missing database and other forms of "rep" answer false.
bool TerminalHasRepeat(const std::string& term);

// The check behind it, on a "rep" string as the database holds it.
bool IsEcmaRepeat(const char* rep);

// The standard string capability number index of a compiled terminfo entry
// (the bytes of its file); nothing when it is absent, cancelled or the entry
// is broken. Read without the terminal library, which would cost every
// start a library to load for one capability.
std::optional<std::string> CompiledTerminfoString(std::string_view entry, int index);
// Whether the entry's "rep" is the ECMA-48 form.
bool CompiledEntryHasRepeat(std::string_view entry);

// Whether the terminal also repeats a character of several UTF-8 bytes,
// which "rep" does not promise, from the environment ($XTERM_VERSION, $TMUX,
// $STY; null when unset): only xterm itself, which names itself in
// XTERM_VERSION; inside tmux or screen that variable may be inherited from
// the xterm they started in, and tmux 3.3 repeats no UTF-8 character.
bool RepeatsEveryCharacter(const char* xtermVersion, const char* tmux, const char* sty);

}  // namespace platform
