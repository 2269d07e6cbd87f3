// A fresh program directory for tests that run Pelk's commands: the side
// files, the log and the data file go there, the defaults are loaded, the
// list is empty and no background work is pending.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/config.h"
#include "app/log.h"
#include "app/program_dir.h"
#include "app/run_flags.h"
#include "store/address_list.h"
#include "store/journal.h"

namespace testsupport {

// Returns the directory, with a trailing '/'.
inline std::string MakePelkScratch(const char* tag) {
  std::string templ = std::string("/tmp/pelk-") + tag + "-XXXXXX";
  std::string dir = ::mkdtemp(templ.data()) ? templ + "/" : std::string("/tmp/");
  app::SetProgramDir(dir);
  store::SetSideFileDir(dir);
  app::LoadDefaults();
  app::LogOn = true;
  app::BackupDone = true;
  app::ExportDone = true;
  store::ResetList();
  store::ReadOnlyMode = false;
  store::DataFileName = dir + "Pelk.DAT";
  return dir;
}

inline void RemovePelkScratch(const std::string& dir) {
  store::ResetList();
  std::error_code ec;
  if (dir != "/tmp/") std::filesystem::remove_all(dir, ec);
}

}  // namespace testsupport
