// A fresh program directory for tests that run Pelk's commands: the side
// files, the log and the data file go there, the defaults are loaded, the
// test's list is empty and no background work is pending.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "store/address_list.h"
#include "store/journal.h"

namespace testsupport {

// Returns the directory, with a trailing '/'.
inline std::string MakePelkScratch(const char* tag, store::AddressList& list) {
  std::string templ = std::string("/tmp/pelk-") + tag + "-XXXXXX";
  std::string dir = ::mkdtemp(templ.data()) ? templ + "/" : std::string("/tmp/");
  platform::SetProgramDir(dir);
  core::LoadDefaults();
  core::LogOn = true;
  core::BackupDone = true;
  core::ExportDone = true;
  store::ResetList(list);
  list.ReadOnlyMode = false;
  list.DataFileName = dir + "Pelk.DAT";
  return dir;
}

inline void RemovePelkScratch(const std::string& dir, store::AddressList& list) {
  store::ResetList(list);
  std::error_code ec;
  if (dir != "/tmp/") std::filesystem::remove_all(dir, ec);
}

}  // namespace testsupport
