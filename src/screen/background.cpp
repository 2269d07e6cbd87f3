/*
 * Paints the main screen's backdrop: a blank top row, shaded rows in between and two blank bottom
 * rows, all in the screen colour. It then writes the title and the quip key bar over them, so both
 * must come after the fill.
 */
#include "screen/background.h"

#include "platform/cp850.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace screen {

using namespace platform::literals;

namespace {
constexpr std::string_view kTitleGerman = "  Pelk 1.80 - Adressen Verwaltung            "_cp;
constexpr std::string_view kTitleEnglish = "  Pelk 1.80 - Address Manager                "_cp;
// Equal lengths let either title cover the same span of row 1, columns 25 to 69.
static_assert(kTitleGerman.size() == 45 && kTitleEnglish.size() == 45);
constexpr char kShade = char(0xB0);
}  // namespace

void DrawMainBackground() {
  const int cols = tui::ScreenCols();
  const int rows = tui::ScreenRows();
  const uint8_t attr = tui::Color(tui::kScreenColor);
  tui::SetTextAttr(attr);
  const std::string blanks = tui::Replicate(cols, ' ');
  const std::string shade = tui::Replicate(cols, kShade);
  tui::WriteAbs(1, 1, blanks, attr);
  // On a 25-row screen this shades rows 2 to 23.
  for (int y = 2; y <= rows - 2; ++y) tui::WriteAbs(1, y, shade, attr);
  tui::WriteAbs(1, rows - 1, blanks, attr);
  tui::WriteAbs(1, rows, blanks, attr);
  DrawTitle();
  DrawKeyBar(KeyBarQuip);
}

void DrawTitle() {
  tui::WriteAbs(25, 1, tui::English() ? kTitleEnglish : kTitleGerman, tui::Color(tui::kLabelColor));
}

}  // namespace screen
