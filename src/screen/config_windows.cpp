/*
 * Builds the two windows for problems found while reading the configuration. Each one repaints the
 * main background and opens a centred dialog with German and English lines naming the file. It
 * beeps if SOUND is set, waits for a key and closes the window. ConfigWindows packs both functions
 * into a core::ConfigProblems for the reader to call.
 */
#include "screen/config_windows.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp850.h"
#include "screen/background.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

void ShowConfigMissing(const std::string& fileName) {
  DrawMainBackground();
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  // A long path must not push the window off the screen.
  int width = std::min(int(fileName.size()) + 43, tui::ScreenCols() - 2);
  tui::OpenCenteredWindow(width, 9, 0, dialog, "[Fehler/Error]");
  tui::WriteCentered(2, std::string("Kann Konfigurationsdatei »"_cp) + fileName + std::string("« nicht laden!"_cp),
                     dialog);
  tui::WriteCentered(3, "Setze Standardwerte ein.", dialog);
  tui::WriteCentered(4, std::string("Cannot open »"_cp) + fileName + std::string("«!"_cp), dialog);
  tui::WriteCentered(5, "Using default values.", dialog);
  tui::WriteCentered(7, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  if (core::TheConfig().SOUND) tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

void ShowTokenError(const std::string& fileName, const std::string& keyLine) {
  DrawMainBackground();
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenCenteredWindow(76, 8, 0, dialog, "[Token Fehler/Error]");
  tui::WriteCentered(2, std::string("Unbekanntes Token in »"_cp) + fileName + std::string("«!"_cp), dialog);
  tui::WriteCentered(3, std::string("Unknown token in »"_cp) + fileName + std::string("«!"_cp), dialog);
  // The offending line is shown as given, centred on its own row.
  tui::WriteCentered(4, keyLine, dialog);
  tui::WriteCentered(6, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  if (core::TheConfig().SOUND) tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

core::ConfigProblems ConfigWindows() { return {ShowConfigMissing, ShowTokenError}; }

}  // namespace screen
