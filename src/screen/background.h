// The background of the main screen: title row, shaded area, the quip bar.
#pragma once

namespace screen {

// Rows 2..ScreenRows-2 shaded (0xB0), row 1 and the last two rows blank, all
// in the screen colour; then the title and KeyBarQuip.
void DrawMainBackground();
// The program title at column 25 of row 1 in the label colour.
void DrawTitle();

}  // namespace screen
