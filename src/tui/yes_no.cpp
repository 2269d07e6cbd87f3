/*
 * Reads yes/no answers from the keyboard, with J as yes and, in English mode, Y as well. AskYesNo
 * shows the hotkeys, beeps, reads the answer and closes the topmost window.
 */
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tui {

using namespace platform::literals;

Answer ReadAnswer(bool germanOnly, uint8_t extraYesScan, bool byLanguage) {
  const bool english = !germanOnly && English();
  for (;;) {
    uint8_t key = UpKey(ReadKey());
    if (key == keys::kExtended) {
      const uint8_t scan = ReadKey();
      // Extended keys count only when their scan code matches extraYesScan; a zero turns this off.
      if (extraYesScan != 0 && scan == extraYesScan) return Answer::Yes;
      continue;
    }
    if (key == keys::kEsc) return Answer::Escape;
    if (key == 'N') return Answer::No;
    if (byLanguage) {
      // With byLanguage, the other language's letter answers No: in German, Y declines.
      if (key == 'J' || key == 'Y') return key == uint8_t(english ? 'Y' : 'J') ? Answer::Yes : Answer::No;
      continue;
    }
    if (key == 'J' || (english && key == 'Y')) return Answer::Yes;
  }
}

bool ReadYesNo(bool germanOnly, uint8_t extraYesScan) {
  return ReadAnswer(germanOnly, extraYesScan) == Answer::Yes;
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
