#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tui {

using namespace platform::literals;

bool ReadYesNo(bool germanOnly, uint8_t extraYesScan) {
  bool yAsJ = !germanOnly && English();
  for (;;) {
    uint8_t key = UpKey(ReadKey());
    if (key == 0) {
      uint8_t scan = ReadKey();
      if (extraYesScan != 0 && scan == extraYesScan) return true;
      continue;
    }
    if (yAsJ && key == 'Y') key = 'J';
    if (key == 'J') return true;
    if (key == 'N' || key == 0x1B) return false;
  }
}

bool AskYesNo(int answerRow, bool germanOnly, uint8_t extraYesScan) {
  bool english = !germanOnly && English();
  WriteHotkeysCentered(answerRow, english ? "[Y^]es [N^]o"_cp : "[J^]a [N^]ein"_cp,
                       Color(kDialogAccentColor));
  Beep();
  bool yes = ReadYesNo(germanOnly, extraYesScan);
  CloseWindow();
  return yes;
}

}  // namespace tui
