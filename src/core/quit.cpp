#include "core/quit.h"

#include "core/backup_ui.h"
#include "core/data_file.h"
#include "core/log.h"
#include "core/run_flags.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace core {

namespace {

void WaitForExport() {
  if (ExportDone.load()) return;
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::OpenWindow(17, 7, 63, 11, dialog, "[Export]");
  tui::WriteCentered(2, tui::ByLanguage("Export noch nicht beendet! Bitte warten."_cp,
                                        "Export not finished yet! Please wait."_cp),
                     dialog);
  tui::Beep();
  while (!ExportDone.load()) {
    tui::FlushKeys();
    platform::SleepMs(3);
  }
  tui::CloseWindow();
}

}  // namespace

void WaitForBackgroundWork() {
  WaitForExport();
  WaitForBackup();
}

void QuitProgram(store::AddressList& list) {
  WaitForBackgroundWork();
  if (list.DataModified) {
    if (WriteAddressFile(list, true)) list.DataModified = false;
  }
  store::ReleaseAddresses(list);
  tui::CloseAllWindows();
  AbnormalEnd = false;
  LogAction("└ Pelk 1.80 beendet"_cp);
  // A read-only run shares the journal with the copy that holds the lock,
  // and a write that did not happen leaves the journal as the only record of
  // the changes: keep it in both cases.
  if (!list.ReadOnlyMode && !list.DataModified) store::DeleteJournal(list);
}

}  // namespace core
