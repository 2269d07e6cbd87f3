// Pelk's start on a terminal it cannot use: no terminal, or one below 80x25.
#include <gtest/gtest.h>

#include <string>

#include "app/terminal_checks.h"

namespace {

// Each case pairs the terminal facts (two flags, then columns and rows) and a language flag with
// the exact line expected; an empty line means Pelk may start. If either flag is false, the
// no-terminal line comes whatever the size, and a size of 0x0 passes.
TEST(AppTerminalChecks, OneLineForEveryTerminalPelkCannotUse) {
  struct {
    app::TerminalFacts t;
    bool german;
    const char* line;
  } const cases[] = {
      {{true, true, 80, 25}, false, ""},
      {{true, true, 200, 60}, false, ""},
      {{true, true, 0, 0}, false, ""},  // size unknown: tried anyway
      {{false, true, 80, 25},
       false,
       "Pelk needs a terminal as its input and output (xterm, tmux or the console, for example)."},
      {{true, false, 0, 0},
       true,
       "Pelk braucht ein Terminal als Ein- und Ausgabe (z.B. xterm, tmux oder die Konsole)."},
      {{true, true, 79, 25}, false, "Pelk needs a terminal of at least 80x25 characters; this one has 79x25."},
      {{true, true, 80, 24}, true, "Pelk braucht ein Terminal von mindestens 80x25 Zeichen; dieses hat 80x24."},
      {{true, true, 40, 10}, false, "Pelk needs a terminal of at least 80x25 characters; this one has 40x10."},
  };
  for (const auto& c : cases) {
    // The size labels each case in a failure report, since the cases carry no names.
    SCOPED_TRACE(std::to_string(c.t.cols) + "x" + std::to_string(c.t.rows));
    const std::string line = app::TerminalProblem(c.t, c.german);
    EXPECT_EQ(line, c.line);
    // Every answer must fit on one line, with no newline inside it.
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
}

}  // namespace
