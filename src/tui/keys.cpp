/*
 * Passes the keyboard calls of the screen layer to the installed console; WaitKey blocks for one
 * key and then drains waiting bytes through FlushKeys.
 */
#include "platform/console.h"
#include "tui/screen.h"

namespace tui {

uint8_t ReadKey() { return platform::TheConsole().ReadKey(); }
bool KeyPressed() { return platform::TheConsole().KeyPressed(); }
bool ShiftHeld() { return platform::TheConsole().ShiftHeld(); }
bool CtrlHeld() { return platform::TheConsole().CtrlHeld(); }
bool AltHeld() { return platform::TheConsole().AltHeld(); }

uint8_t WaitKey() {
  uint8_t key = ReadKey();
  FlushKeys();
  return key;
}

void FlushKeys() {
  platform::Console& con = platform::TheConsole();
  while (con.KeyPressed()) con.ReadKey();
}

}  // namespace tui
