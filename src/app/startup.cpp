#include "app/startup.h"

#include "app/command_line.h"
#include "app/config.h"
#include "app/backup_ui.h"
#include "app/data_file.h"
#include "app/lock_dialog.h"
#include "app/log.h"
#include "app/paths.h"
#include "app/program_dir.h"
#include "app/quit.h"
#include "app/recovery.h"
#include "app/run_flags.h"
#include "edit/address_form.h"
#include "platform/cp850.h"
#include "screen/background.h"
#include "screen/clock.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "screen/main_loop.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace app {

int RunPelk(const std::vector<std::string>& args) {
  // 1. Console and window stack (the exit handler is installed by main).
  tui::InitScreen();

  // 2. Defaults.
  LoadDefaults();
  AbnormalEnd = true;
  ExportDone = true;
  BackupDone = false;
  store::DataModified = false;
  store::GroupFilter = store::kAllGroups;
  store::SetSideFileDir(ProgramDir());
  tui::SetLanguage(tui::Language::German);

  // 3. Colours, cursor hidden.
  tui::ApplyColors(TheConfig().COLOR);
  tui::HideCursor();

  // 4. Command line.
  const CommandLine cl = ParseCommandLine(args, ProgramDir());
  if (cl.usage) {
    ShowUsage();
    return 0;
  }
  if (!cl.configFile.empty()) ConfigFileName = cl.configFile;
  store::DataFileName = cl.dataFile;
  if (!CheckDataFile(store::DataFileName)) return 0;

  // 5., 6. Configuration file, then language and key prompt.
  ReadConfigFile();
  ApplyConfigToToolkit();

  // 7. to 9. Backup, memo and export directories.
  CheckStartupDirectories();

  // 10., 11. Colours again, background, clock.
  tui::ApplyColors(TheConfig().COLOR);
  screen::DrawMainBackground();
  screen::StartClock();

  // 12. Instance lock.
  if (!TakeInstanceLock()) return 0;

  // 13., 14. Log, data file.
  LogAction("┌ Pelk 1.80 startet"_cp);
  ReadAddressFile();

  // 15. to 17. Backup thread, group statistics, journal recovery.
  StartBackup();
  screen::ComputeAllGroupStats();
  if (RecoverJournal()) screen::ComputeAllGroupStats();

  // 18. Main screen and main loop.
  edit::InstallFieldEditorHooks();
  store::CurrentIndex = 1;
  screen::BuildMainScreen();
  screen::RunMainLoop();
  QuitProgram();
  return 0;
}

}  // namespace app
