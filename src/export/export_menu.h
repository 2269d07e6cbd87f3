// The export menu (F3, Ctrl-E): every way of getting addresses out.
#pragma once

#include <array>
#include <string_view>

namespace store {
struct AddressList;
}

namespace exports {

inline constexpr int kMenuEntries = 13;

// Entry texts (code page 850), one table per language.
extern const std::array<std::string_view, kMenuEntries> kMenuGerman;
extern const std::array<std::string_view, kMenuEntries> kMenuEnglish;

// Shows the menu, lets the user choose and runs the entry.
void ExportMenu(store::AddressList& list);

// Runs the entry `entry` (1..13) as the menu does after Enter.
void RunExportEntry(store::AddressList& list, int entry);

// The selection bar over lines 1..count of the open window, barWidth cells
// from column 2 in the dialog colour: Down and Up wrap around, Home and End
// go to the ends, Enter gives the line, Esc 0; other keys are ignored.
int RunSelectionBar(int count, int barWidth);

}  // namespace exports
