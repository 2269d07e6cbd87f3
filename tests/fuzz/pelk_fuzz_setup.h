// Set-up shared by the fuzz targets that run Pelk's screens: a scratch
// program directory (removed at exit), the fake clock, the defaults, and no
// log or background work to wait for.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/screen.h"

namespace fuzzsetup {

inline std::string& ScratchDir() {
  static std::string dir;
  return dir;
}

// Returns the scratch program directory, with a trailing '/'.
inline const std::string& PreparePelk() {
  static bool done = [] {
    // Saving syncs every file it writes; on a memory file system that costs nothing.
    char shm[] = "/dev/shm/pelk-fuzz-XXXXXX";
    char templ[] = "/tmp/pelk-fuzz-XXXXXX";
    const char* d = ::mkdtemp(shm);
    if (!d) d = ::mkdtemp(templ);
    ScratchDir() = std::string(d ? d : "/tmp") + "/";
    if (d) std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    platform::SetClock(std::make_unique<platform::FakeClock>());
    platform::SetProgramDir(ScratchDir());
    core::LoadDefaults();
    core::LogOn = false;
    core::BackupDone = true;
    core::ExportDone = true;
    return true;
  }();
  (void)done;
  return ScratchDir();
}

// A new 80 x 25 virtual console with the default colours, for one run.
inline platform::VirtualConsole* FreshScreen() {
  auto owned = std::make_unique<platform::VirtualConsole>(80, 25);
  platform::VirtualConsole* con = owned.get();
  platform::SetConsole(std::move(owned));
  tui::InitScreen();
  tui::ApplyColors(tui::kDefaultColors);
  return con;
}

// Frees the first n slots of the list; these targets never hold more
// records, and a full reset would walk all 10000 slots every run.
inline void ClearList(store::AddressList& list, size_t n) {
  for (size_t i = 0; i < n; ++i) list.Slots[i].reset();
  list.AddressCount = 0;
  list.CurrentIndex = 0;
  list.OwnAddressIndex = 0;
  list.DataModified = false;
  list.JumpMarks.fill(0);
}

}  // namespace fuzzsetup
