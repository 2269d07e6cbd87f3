// Pelkcolor: every text attribute of the console, shown as its own number
// written in that attribute, to pick the values of the COLOR setting.
#pragma once

#include <string>
#include <string_view>

namespace colors {

// The name part of the path the program was started from, without directory
// and extension ("/usr/local/bin/Pelkcolor" → "Pelkcolor").
std::string ProgramName(std::string_view argv0);

// Where attribute a (0..255) is shown: column and line.
int TableColumn(int a);
int TableLine(int a);

// The 256 numbers, each right-aligned in three cells in its own attribute.
void DrawTable();
// Cursor hidden, screen cleared, banner, key line and table.
void DrawScreen(std::string_view programName);

// The whole program on the installed console; gives the exit code. Space
// toggles bright background / blink and redraws; any other key ends it,
// leaving the table on the screen.
int RunColorViewer(std::string_view programName);

}  // namespace colors
