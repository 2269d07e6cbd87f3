#include "core/backup_ui.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/instance_lock.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"
#include "store/backup.h"
#include "store/deleted_file.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

using namespace platform::literals;

namespace {

void ShowDirectoryMissing() {
  const std::string path = "BackUpPfad = " + ShortenPath(42, TheConfig().BACKUPPFAD);
  if (tui::English())
    tui::MessageBox("[Hoppla!]",
                    {path, "", "Path not found!", "", "You must give an existing path in »Pelk.CFG« to"_cp,
                     "use the backup function of Pelk."},
                    true, 10, 6, 70, 17);
  else
    tui::MessageBox("[Hoppla!]",
                    {path, "", "Kann diesen Pfad nicht finden!", "",
                     "Um die BackUp Funktion zu nutzen, muß ein gültiger"_cp, "Pfad in »Pelk.CFG« angegeben werden."_cp},
                    true, 10, 6, 70, 17);
}

}  // namespace

void StartBackup(const store::AddressList& list) {
  const Config& cfg = TheConfig();
  if (cfg.BACKUPNUM <= 0) {
    BackupDone = true;
    return;
  }
  store::BackupJob job;
  job.dataFileName = list.DataFileName;
  job.backupDir = cfg.BACKUPPFAD;
  job.backupNum = std::min(cfg.BACKUPNUM, store::kMaxBackups);
  // Files that share the backups' name pattern when the backup directory is
  // the program's or the data file's own: never rotated away. The default
  // configuration, data file and journal count even when /C: or /D: name
  // others: they hold the work of the runs without them.
  job.liveFiles = {list.DataFileName,
                   store::JournalPath(list),
                   ConfigFileName,
                   platform::ProgramDir() + "Pelk.CFG",
                   platform::ProgramDir() + "Pelk.DAT",
                   platform::ProgramDir() + std::string(store::kJournalName),
                   platform::ProgramDir() + "Pelk.LOG",
                   platform::LockFileName(list.DataFileName),
                   store::DeletedFilePath()};
  // The file as it was read: a save meanwhile renames a new file over the
  // name, never into this one.
  store::OpenBackupSource(job);
  // Its end may bring a notice: the main screen's wait for a key looks. The
  // log's lines are not synced one by one; the backup's end syncs them.
  store::StartBackupThread(std::move(job), &BackupDone, [] {
    SyncLog();
    platform::WakeKeyWait();
  });
}

void PollBackupNotices() {
  if (store::TheBackupStatus.directoryMissing.exchange(false)) ShowDirectoryMissing();
  if (int code = store::TheBackupStatus.writeError.exchange(0); code != 0)
    throw platform::RuntimeError(code, "backup write");
}

void WaitForBackup() {
  if (!BackupDone) {
    const uint8_t dialog = tui::Color(tui::kDialogColor);
    tui::OpenWindow(17, 7, 63, 11, dialog, "[Daten BackUp]");
    tui::WriteCentered(2,
                       tui::ByLanguage("BackUp noch nicht beendet! Bitte warten.", "Still writing backup file! Please wait."),
                       dialog);
    tui::Beep();
    // The thread's end wakes the wait; the deadline only bounds it.
    while (!BackupDone) {
      while (tui::KeyPressed()) tui::ReadKey();
      platform::TheConsole().WaitForKey(platform::NowMs() + 100);
    }
    tui::CloseWindow();
  }
  store::JoinBackupThread();
}

}  // namespace core
