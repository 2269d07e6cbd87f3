/*
 * Shows the nine configured SHELL entries in a centred dialog and reads a digit. It runs the
 * chosen entry with the fields of the current address, then rebuilds the main screen. Esc, '0', an
 * empty entry or a missing current address only close the dialog.
 */
#include "shell/shell_menu.h"

#include <string>
#include <vector>

#include "core/config.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "platform/process.h"
#include "core/title_clock.h"
#include "screen/main_screen.h"
#include "shell/shell_command.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace shell {

using namespace platform::literals;

namespace {

// The digit 0..9 chosen, or -1 for Esc.
int ReadChoice() {
  for (;;) {
    const uint8_t key = tui::ReadKey();
    // An extended key has a second byte, which is read and dropped so that it is not taken as a
    // digit.
    if (key == keys::kExtended) {
      tui::ReadKey();
      continue;
    }
    if (key == keys::kEsc) return -1;
    // Any other key is ignored and the wait goes on.
    if (key >= '0' && key <= '9') return key - '0';
  }
}

}  // namespace

void ShellMenu(store::AddressList& list) {
  const core::Config& cfg = core::TheConfig();
  const uint8_t attr = tui::Color(tui::kDialogColor);
  tui::OpenCenteredWindow(64, 10, 0, attr, "[Shell Menü]"_cp);
  for (int n = 1; n <= 9; ++n) {
    tui::WriteAt(2, n, std::to_string(n) + ".Shell: ", attr);
    tui::WriteAt(11, n, cfg.SHELL[size_t(n)], attr);
  }
  // Choice 0 is read but never runs an entry, because only 1 to 9 are used below.
  const int choice = ReadChoice();
  const bool hasCurrent = list.CurrentIndex >= 1 && list.CurrentIndex <= list.AddressCount;
  std::vector<std::string> argv;
  if (choice > 0 && hasCurrent) argv = ShellArguments(cfg.SHELL[size_t(choice)], list.Slot(list.CurrentIndex));
  if (argv.empty()) {
    tui::CloseWindow();
    return;
  }

  // The clock is stopped and the screen cleared, so the external program gets a blank console.
  core::StopClock();
  // The address window below goes too: the main screen is built anew.
  tui::CloseAllWindows();
  tui::SetTextAttr(0x07);
  tui::ClrScr();
  platform::RunProgram(argv);  // a program that cannot start just returns
  screen::BuildMainScreen(list);
  // The cursor is hidden again after the external program.
  tui::HideCursor();
}

}  // namespace shell
