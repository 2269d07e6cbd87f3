/*
 * Shows one modal error box made of two caller lines and the operating-system text of an error
 * code, and closes it only after a key.
 */
#include "core/export_error_box.h"

#include "core/error_texts.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

void ExportErrorBox(int osError, std::string_view line1, std::string_view line2) {
  tui::OpenCenteredWindow(70, 8, 0, tui::Color(tui::kDialogColor), "[Fehler/Error]");
  tui::WriteCentered(2, line1, tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(3, line2, tui::Color(tui::kDialogColor));
  // The code is turned into text in the current language, so the same box serves both English and
  // German runs.
  tui::WriteCentered(4, core::OsErrorText(osError, tui::English()), tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(6, tui::KeyPrompt(), tui::Color(tui::kDialogColor));
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace core
