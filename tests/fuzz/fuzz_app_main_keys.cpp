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
// The list of the main screen, kept from run to run.
store::AddressList g_list;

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
  fuzzsetup::ClearList(g_list, 64);
  g_list.GroupFilter = store::kAllGroups;
}

void Fill() {
  Clear();
  g_list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  const char* names[] = {"Adam", "Berta", "Cesar", "Meier", "Muster", "Zander"};
  int i = 0;
  for (const char* n : names) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(n);
    r->Vorname.assign_clean("X");
    store::SetGruppen(*r, static_cast<uint32_t>(i % 3));
    g_list.Slots[static_cast<size_t>(++i)] = std::move(r);
  }
  g_list.AddressCount = i;
  store::SetOwnAddress(g_list.Slot(2), true);
  store::SetJumpMark(g_list.Slot(3), 4);
  store::RebuildJumpMarks(g_list);
  g_list.CurrentIndex = 1;
  g_list.OwnAddressIndex = 2;
  g_list.DataFileName = g_dir + "Pelk.DAT";
}

void Check() {
  if (g_list.AddressCount < 0 || g_list.AddressCount > store::MaxAddresses) std::abort();
  if (g_list.AddressCount > 0 && (g_list.CurrentIndex < 1 || g_list.CurrentIndex > g_list.AddressCount))
    std::abort();
  for (int n = 1; n <= 7; ++n) {
    const int j = g_list.JumpMarks[static_cast<size_t>(n)];
    if (j < 0 || j > g_list.AddressCount) std::abort();
    if (j > 0 && store::JumpMarkOf(g_list.Slot(j)) != n) std::abort();
  }
  screen::ComputeAllGroupStats(g_list);
  if (screen::GroupStats[10].count != g_list.AddressCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetupOnce();
  platform::VirtualConsole* con = fuzzsetup::FreshScreen();
  tui::SetLanguage(size > 0 && (data[0] & 1) ? tui::Language::English : tui::Language::German);
  g_list.ReadOnlyMode = size > 0 && (data[0] & 2);
  Fill();
  if (size > 0 && (data[0] & 4)) {
    // A data file of only its header: no address at all.
    for (int i = 1; i <= g_list.AddressCount; ++i) g_list.Slots[static_cast<size_t>(i)].reset();
    g_list.AddressCount = 0;
    g_list.OwnAddressIndex = 0;
    g_list.JumpMarks.fill(0);
  }
  screen::ComputeAllGroupStats(g_list);
  screen::DrawAddressWindow();
  screen::ShowAddress(g_list, 1, tui::Color(tui::kScreenColor));
  const size_t n = size > 32 ? 32 : size;
  for (size_t i = 1; i < n; ++i) {
    con->Key(data[i]);
    con->Pause(1);
  }
  try {
    while (con->PendingScript() > 0) {
      const bool quit = app::HandleKey(g_list, tui::ReadKey());
      tui::FlushKeys();
      Check();
      if (quit) break;
    }
  } catch (const platform::ScriptExhausted&) {
  }
  Check();
  tui::CloseAllWindows();
  store::DeleteJournal(g_list);
  Clear();
  platform::SetConsole(nullptr);
  return 0;
}
