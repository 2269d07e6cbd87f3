// What the terminfo database says about a terminal type, as far as the
// renderer needs it.
#pragma once

#include <string>

namespace platform {

// Whether the terminal type (a TERM value) repeats the preceding character
// with ECMA-48 REP (CSI n b), which terminfo gives as the "rep" capability.
// Unknown types, a missing database and other forms of "rep" answer false.
bool TerminalHasRepeat(const std::string& term);

// The check behind it, on a "rep" string as the database holds it.
bool IsEcmaRepeat(const char* rep);

}  // namespace platform
