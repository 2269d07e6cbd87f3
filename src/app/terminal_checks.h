// Pelk paints a screen of at least 80x25 cells: without a terminal on its
// standard input and output, or on a smaller one, it ends with one line.
#pragma once

#include <string>

namespace app {

struct TerminalFacts {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  int cols = 0;  // 0 when the terminal does not tell
  int rows = 0;
};

TerminalFacts MeasureTerminal();

// The line that tells why Pelk cannot start here, "" when it can. A terminal
// that does not tell its size is given the benefit of the doubt.
std::string TerminalProblem(const TerminalFacts& t, bool german);

}  // namespace app
