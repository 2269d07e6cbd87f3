// Any key bytes on the main screen: every key of the main loop's tables (and
// the dialogs they open) on a small list with groups and marks. The list
// stays consistent and nothing crashes. The first byte picks the language,
// read-only mode and a list of only the header; the next 31 are keys.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "export/printer.h"
#include "pelk_fuzz_setup.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "screen/group_stats.h"
#include "app/main_loop.h"
#include "edit/address_commands.h"
#include "screen/navigation.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

std::string g_dir;

void SetupOnce() {
  g_dir = fuzzsetup::PreparePelk();
  core::TheConfig().KEEPDELADR = false;
  // Keys reach the exports, the printer and the memo editor: everything they
  // write stays in the scratch directory, and nothing outside is started.
  core::TheConfig().ADRESSDATEI = g_dir + "MyPLK.TXT";
  core::TheConfig().EXPORTPFAD = g_dir;
  core::TheConfig().EDITOR = "";
  exports::SetSpoolerCommand({"/bin/sh", "-c", "cat >/dev/null"});
}

void Clear() {
  fuzzsetup::ClearList(64);
  store::GroupFilter = store::kAllGroups;
}

void Fill() {
  Clear();
  store::Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  const char* names[] = {"Adam", "Berta", "Cesar", "Meier", "Muster", "Zander"};
  int i = 0;
  for (const char* n : names) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(n);
    r->Vorname.assign_clean("X");
    store::SetGruppen(*r, static_cast<uint32_t>(i % 3));
    store::Slots[static_cast<size_t>(++i)] = std::move(r);
  }
  store::AddressCount = i;
  store::SetOwnAddress(store::Slot(2), true);
  store::SetJumpMark(store::Slot(3), 4);
  store::RebuildJumpMarks(store::TheList);
  store::CurrentIndex = 1;
  store::OwnAddressIndex = 2;
  store::DataFileName = g_dir + "Pelk.DAT";
}

void Check() {
  if (store::AddressCount < 0 || store::AddressCount > store::MaxAddresses) std::abort();
  if (store::AddressCount > 0 && (store::CurrentIndex < 1 || store::CurrentIndex > store::AddressCount))
    std::abort();
  for (int n = 1; n <= 7; ++n) {
    const int j = store::JumpMarks[static_cast<size_t>(n)];
    if (j < 0 || j > store::AddressCount) std::abort();
    if (j > 0 && store::JumpMarkOf(store::Slot(j)) != n) std::abort();
  }
  screen::ComputeAllGroupStats();
  if (screen::GroupStats[10].count != store::AddressCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetupOnce();
  auto owned = std::make_unique<platform::VirtualConsole>(80, 25);
  platform::VirtualConsole* con = owned.get();
  platform::SetConsole(std::move(owned));
  tui::InitScreen();
  tui::ApplyColors(tui::kDefaultColors);
  tui::SetLanguage(size > 0 && (data[0] & 1) ? tui::Language::English : tui::Language::German);
  store::ReadOnlyMode = size > 0 && (data[0] & 2);
  Fill();
  if (size > 0 && (data[0] & 4)) {
    // A data file of only its header: no address at all.
    for (int i = 1; i <= store::AddressCount; ++i) store::Slots[static_cast<size_t>(i)].reset();
    store::AddressCount = 0;
    store::OwnAddressIndex = 0;
    store::JumpMarks.fill(0);
  }
  screen::ComputeAllGroupStats();
  screen::DrawAddressWindow();
  screen::ShowAddress(1, tui::Color(tui::kScreenColor));
  const size_t n = size > 32 ? 32 : size;
  for (size_t i = 1; i < n; ++i) {
    con->Key(data[i]);
    con->Pause(1);
  }
  try {
    while (con->PendingScript() > 0) {
      const bool quit = app::HandleKey(tui::ReadKey());
      tui::FlushKeys();
      Check();
      if (quit) break;
    }
  } catch (const platform::ScriptExhausted&) {
  }
  Check();
  tui::CloseAllWindows();
  store::DeleteJournal(store::TheList);
  Clear();
  platform::SetConsole(nullptr);
  return 0;
}
