#include "core/fatal_error.h"

#include <string>

#include "core/log.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/runtime_error.h"
#include "core/title_clock.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

using namespace platform::literals;

void FatalError(store::AddressList& list, std::string_view message) {
  // The title clock would write its date over the first line of the report.
  core::StopClock();
  tui::CloseAllWindows();
  tui::SetTextAttr(tui::Color(tui::kEditColor));
  tui::ClrScr();
  platform::TheConsole().SetCursorVisible(true);
  tui::WriteLn("Pelk 1.80 16.05.2001");
  tui::SetTextAttr(0x0C);
  tui::WriteLn();
  tui::WriteLn("ERROR :");
  tui::SetTextAttr(0x07);
  tui::WriteLn(message);
  store::ReleaseAddresses(list);
  tui::WriteLn();
  try {
    LogAction(std::string("└ "_cp) + std::string(message));
  } catch (const platform::RuntimeError&) {
    // The message is on the screen; a log that cannot be written adds nothing.
  }
  tui::Write("Pelk 1.80 mit (fast) beliebiger Taste beenden");
  tui::Beep();
  tui::WaitKey();
  // Code 0: the exit handler shows the abort line with an empty report.
  throw platform::RuntimeError(0, std::string(message));
}

}  // namespace core
