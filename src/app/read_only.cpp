/*
 * Shows a modal notice that another task holds the data file, beeps, and waits for any key before
 * closing its window.
 */
#include "app/read_only.h"

#include "app/paths.h"
#include "platform/cp850.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace app {

using namespace platform::literals;

void ShowReadOnlyNotice() {
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenWindow(20, 9, 60, 16, dialog, "[Read-Only, remeber?]");
  // The file name is passed with a width of 35, inside the window spanning columns 20 to 60.
  tui::WriteCentered(2, ShortenPath(35, store::DataFileName), dialog);
  tui::WriteCentered(3, tui::ByLanguage("Läuft bereits in einem anderen Task"_cp, "Another task is using the data right now"),
                     dialog);
  // The key prompt goes two lines below the message, in the accent colour.
  tui::WriteCentered(5, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace app
