/*
 * Holds the dialogs the file exports share. AskFileName draws a centred window with its labels and
 * an edit field showing the proposal, and returns the edited text only when editing ended with
 * Enter. Its window stays open, so the caller must close it. ShowWellDone shows a centred notice,
 * and WriteExportFile replaces a file as a whole and shows the error box when that fails.
 */
#include "export/phonebook_dialogs.h"

#include <cstdlib>

#include "core/export_error_box.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {
constexpr int kNameWidth = 50;
constexpr int kNameColumn = 13;
}  // namespace

std::optional<std::string> AskFileName(const FileNameDialog& dialog) {
  screen::DrawKeyBar(screen::KeyBarPhoneBookName);
  const uint8_t attr = tui::Color(tui::kDialogColor);
  tui::OpenCenteredWindow(64, 8, 0, attr, dialog.title);
  tui::WriteAt(2, 2, tui::ByLanguage("Dateiname:", "Filename :"), attr);
  tui::WriteCentered(4, tui::ByLanguage(dialog.hint, "Please enter the path and filename"), attr);
  tui::WriteCentered(6, tui::ByLanguage("Achtung: Bestehende Einträge werden gnadenlos überschrieben"_cp, dialog.caution),
                     tui::Color(tui::kDialogAccentColor));
  std::string shown = dialog.proposal.substr(0, kNameWidth);
  // Cut and padded to exactly 50 cells so the whole field width is painted in the edit colour.
  shown.resize(kNameWidth, ' ');
  const uint8_t edit = tui::Color(tui::kEditColor);
  tui::WriteAt(kNameColumn, 2, shown, edit);
  const tui::FieldResult r = tui::EditField(kNameColumn, 2, kNameWidth, edit, false);
  if (r.exit != tui::ExitEnter) return std::nullopt;
  return r.text;
}

void ShowWellDone(std::string_view text) {
  // On an 80 x 25 screen the box spans columns 20..60 and rows 10..14.
  const int x1 = tui::ScreenCols() / 2 - 20;
  const int y1 = tui::ScreenRows() / 2 - 2;
  tui::InfoBox(tui::ByLanguage("[toll gemacht]", "[well done]"), text, x1, y1, x1 + 40, y1 + 4);
}

bool WriteExportFile(const std::string& path, std::string_view bytes, std::string_view errorText,
                     std::string_view shownPath) {
  int error = 0;
  if (platform::ReplaceFileAtomically(path, bytes, &error)) return true;
  // The error box gets the error number without its sign, e.g. -5 as 5.
  core::ExportErrorBox(std::abs(error), errorText, shownPath);
  return false;
}

}  // namespace exports
