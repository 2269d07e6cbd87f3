// F9: two pages about the program, the second with its thanks.
#pragma once

namespace browse {

// Esc on the first page closes at once; any other key shows the second page,
// and any key there closes.
void ProgramInformation();

}  // namespace browse
