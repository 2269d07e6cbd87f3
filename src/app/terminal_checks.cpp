/*
 * Decides whether Pelk can paint here. MeasureTerminal records whether standard input and output
 * are terminals and, through TIOCGWINSZ, the output's size. TerminalProblem turns those facts into
 * a German or English reason, or an empty string when start-up may go on.
 */
#include "app/terminal_checks.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace app {

TerminalFacts MeasureTerminal() {
  TerminalFacts t;
  t.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
  t.outputIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  winsize ws{};
  // The size is asked only of a terminal output; if the ioctl fails, cols and rows stay 0, which
  // means unknown.
  if (t.outputIsTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    t.cols = ws.ws_col;
    t.rows = ws.ws_row;
  }
  return t;
}

std::string TerminalProblem(const TerminalFacts& t, bool german) {
  if (!t.inputIsTerminal || !t.outputIsTerminal) {
    return german ? "Pelk braucht ein Terminal als Ein- und Ausgabe (z.B. xterm, tmux oder die Konsole)."
                  : "Pelk needs a terminal as its input and output (xterm, tmux or the console, for example).";
  }
  // An unknown size passes, as does 80x25 or larger; 100x24, for example, fails because it has
  // fewer than 25 rows.
  if (t.cols == 0 || t.rows == 0 || (t.cols >= 80 && t.rows >= 25)) return {};
  const std::string size = std::to_string(t.cols) + "x" + std::to_string(t.rows);
  return german ? "Pelk braucht ein Terminal von mindestens 80x25 Zeichen; dieses hat " + size + "."
                : "Pelk needs a terminal of at least 80x25 characters; this one has " + size + ".";
}

}  // namespace app
