#include "app/startup.h"

#include "app/command_line.h"
#include "core/config.h"
#include "core/backup_ui.h"
#include "core/data_file.h"
#include "core/lock_dialog.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/program_dir.h"
#include "core/quit.h"
#include "core/recovery.h"
#include "core/run_flags.h"
#include "edit/address_form.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "screen/background.h"
#include "screen/config_windows.h"
#include "core/title_clock.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "app/main_loop.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace app {

namespace {
constexpr int64_t kStartFrameHoldMs = 250;
}  // namespace

int RunPelk(store::AddressList& list, const std::vector<std::string>& args) {
  // 1. Console and window stack (the exit handler is installed by main).
  tui::InitScreen();
  // The main screen goes out as one complete frame: the steps before it
  // (background, read window, spinner) show only when the start is slow or
  // waits for a key.
  platform::TheConsole().HoldFrames(kStartFrameHoldMs);

  // 2. Defaults.
  core::LoadDefaults();
  core::AbnormalEnd = true;
  core::ExportDone = true;
  core::BackupDone = false;
  list.DataModified = false;
  list.GroupFilter = store::kAllGroups;
  tui::SetLanguage(tui::Language::German);

  // 3. Colours, cursor hidden.
  tui::ApplyColors(core::TheConfig().COLOR);
  tui::HideCursor();

  // 4. Command line.
  const CommandLine cl = ParseCommandLine(args, platform::ProgramDir());
  if (cl.usage) {
    ShowUsage();
    return 0;
  }
  if (!cl.configFile.empty()) core::ConfigFileName = cl.configFile;
  list.DataFileName = cl.dataFile;
  if (!CheckDataFile(list.DataFileName)) return 0;

  // 5., 6. Configuration file, then language and key prompt.
  core::ReadConfigFile(screen::ConfigWindows());
  core::ApplyConfigToToolkit();

  // 7. to 9. Backup, memo and export directories.
  core::CheckStartupDirectories();

  // 10., 11. Colours again, background, clock.
  tui::ApplyColors(core::TheConfig().COLOR);
  screen::DrawMainBackground();
  core::StartClock();

  // 12. Instance lock.
  if (!core::TakeInstanceLock(list)) return 0;

  // 13., 14. Log, data file.
  core::LogAction("┌ Pelk 1.80 startet"_cp);
  core::ReadAddressFile(list);

  // 15. to 17. Backup thread, group statistics, journal recovery.
  core::StartBackup(list);
  screen::ComputeAllGroupStats(list);
  if (core::RecoverJournal(list)) screen::ComputeAllGroupStats(list);

  // 18. Main screen and main loop.
  edit::InstallFieldEditorHooks();
  list.CurrentIndex = 1;
  screen::BuildMainScreen(list);
  app::RunMainLoop(list);
  core::QuitProgram(list);
  return 0;
}

}  // namespace app
