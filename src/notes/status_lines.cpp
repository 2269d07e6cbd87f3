/*
 * Redraws the two bottom screen lines as hot-key help across the whole screen, whatever window is
 * active. It then puts the text window, cursor position and colour back as they were.
 */
#include "notes/status_lines.h"

#include "tui/dialogs.h"
#include "tui/screen.h"

namespace notes {

void DrawStatusLines(std::string_view line1, std::string_view line2) {
  const tui::Rect saved = tui::TextWindow();
  const int x = tui::WhereX(), y = tui::WhereY();
  const uint8_t attr = tui::TextAttr();
  const int cols = tui::ScreenCols(), rows = tui::ScreenRows();
  tui::SetTextWindow(1, 1, cols, rows);
  const uint8_t screenColor = tui::Color(tui::kScreenColor);
  const std::string blanks = tui::Replicate(cols, ' ');
  tui::WriteAbs(1, rows - 1, blanks, screenColor);
  tui::WriteAbs(1, rows, blanks, screenColor);
  tui::SetTextAttr(screenColor);
  const uint8_t labelColor = tui::Color(tui::kLabelColor);
  // An empty line is left blank.
  if (!line1.empty()) tui::WriteHotkeys(2, rows - 1, line1, labelColor);
  if (!line2.empty()) tui::WriteHotkeys(2, rows, line2, labelColor);
  tui::SetTextWindow(saved);
  tui::GotoXY(x, y);
  tui::SetTextAttr(attr);
}

}  // namespace notes
