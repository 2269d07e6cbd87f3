// Any keys into the global search (F7): byte 0 picks the language, SEARCHSTR
// and the group selection, the rest are the keys (at most 200) for the input
// box and the stops. The search always ends with only the address window
// open, a current address in the list, the list unchanged, and the stored
// search word in upper case and within its length.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "browse/global_search.h"
#include "core/config.h"
#include "pelk_fuzz_setup.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "platform/virtual_console.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;

constexpr std::string_view kNames[] = {"Adam"_cp, "Meier"_cp, "Müller"_cp, "Zander"_cp};

void Fill(store::AddressList& list) {
  fuzzsetup::ClearList(list, 8);
  list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  int i = 0;
  for (std::string_view n : kNames) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(n);
    r->Ort.assign_clean("Meiersdorf");
    r->Telefon1.assign_clean("0761/4412");
    store::SetGruppen(*r, 1u << i);
    list.Slots[static_cast<size_t>(++i)] = std::move(r);
  }
  list.AddressCount = i;
  list.CurrentIndex = 2;
}

bool Upper(const std::string& s) {
  for (char c : s) {
    const uint8_t b = uint8_t(c);
    if ((b >= 'a' && b <= 'z') || b == 0x84 || b == 0x94 || b == 0x81) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzsetup::PreparePelk();
  platform::VirtualConsole* con = fuzzsetup::FreshScreen();
  static store::AddressList list;  // kept from run to run
  const uint8_t mode = data[0];
  tui::SetLanguage(mode & 1 ? tui::Language::English : tui::Language::German);
  core::TheConfig().SEARCHSTR = (mode >> 1) & 1;
  const uint32_t filters[4] = {store::kAllGroups, 0x1, 0x6, 0x100};
  list.GroupFilter = filters[(mode >> 2) & 3];
  Fill(list);
  screen::ComputeAllGroupStats(list);
  screen::DrawAddressWindow();
  screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));

  const size_t n = size > 201 ? 201 : size;
  for (size_t i = 1; i < n; ++i) {
    con->Key(data[i]);
    if (data[i] != keys::kExtended) con->Pause(1);
  }
  // Esc ends the input box and every stop.
  for (int i = 0; i < 4; ++i) {
    con->Key(keys::kEsc);
    con->Pause(1);
  }
  try {
    browse::GlobalSearch(list);
  } catch (const platform::ScriptExhausted&) {
    std::abort();  // the search never ended
  }
  if (tui::WindowDepth() != 1) std::abort();
  if (list.CurrentIndex < 1 || list.CurrentIndex > list.AddressCount) std::abort();
  if (list.AddressCount != 4) std::abort();
  for (int i = 1; i <= 4; ++i)
    if (list.Slot(i).Name.view() != kNames[i - 1]) std::abort();
  const std::string& word = browse::Search().LastSearchWord;
  if (!Upper(word) || word.size() > 42) std::abort();
  tui::CloseAllWindows();
  fuzzsetup::ClearList(list, 8);
  return 0;
}
