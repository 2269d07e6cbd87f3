// The two status lines at the bottom of the screen while a call-remark
// window is open, in the manner of the key bar.
#pragma once

#include <string_view>

namespace notes {

// Blanks both last rows in the screen colour and writes each line with the
// hot-key markup from column 2, highlights in the label colour. The text
// window, the cursor and TextAttr stay as they were.
void DrawStatusLines(std::string_view line1, std::string_view line2 = {});

}  // namespace notes
