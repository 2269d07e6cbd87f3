// Any keys into the edit form, through the Enter and Ins commands: byte 0
// picks the command, language, capitalisation, immediate saving and the group
// selection, the rest are the keys (at most 200). Whatever they are, the form
// ends with the list whole: every address in its slot, texts within their
// capacity, a birthday empty or a real "dd.mm.yyyy", no group bit above 9,
// at most one own address, a new address only with a name, and only the
// address window left open.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "pelk_fuzz_setup.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "edit/address_form.h"
#include "edit/birthday.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/virtual_console.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace {

std::string g_dir;
// The list the form works on, kept from run to run.
store::AddressList g_list;

void SetupOnce() {
  g_dir = fuzzsetup::PreparePelk();
  static bool hooks = (edit::InstallFieldEditorHooks(), true);
  (void)hooks;
}

void Clear() {
  fuzzsetup::ClearList(g_list, 16);
}

void Fill() {
  Clear();
  g_list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  const char* names[] = {"Adam", "Meier", "Zander"};
  int i = 0;
  for (const char* n : names) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(n);
    r->Vorname.assign_clean("X");
    r->Geboren.assign_clean("01.02.1970");
    store::SetGruppen(*r, static_cast<uint32_t>(1 << i));
    g_list.Slots[static_cast<size_t>(++i)] = std::move(r);
  }
  g_list.AddressCount = i;
  store::SetOwnAddress(g_list.Slot(2), true);
  store::SetJumpMark(g_list.Slot(3), 4);
  store::RebuildJumpMarks(g_list);
  g_list.CurrentIndex = 2;
  g_list.OwnAddressIndex = 2;
  g_list.DataFileName = g_dir + "Pelk.DAT";
}

template <size_t N>
void CheckText(const store::PString<N>& s) {
  if (s.view().size() > N) std::abort();
}

void Check(int32_t countBefore, bool add) {
  // Enter never adds; Ins adds one address or none.
  const bool added = g_list.AddressCount == countBefore + 1;
  if (g_list.AddressCount != countBefore && !(add && added)) std::abort();
  if (g_list.CurrentIndex < 1 || g_list.CurrentIndex > g_list.AddressCount) std::abort();
  if (g_list.Slots[static_cast<size_t>(g_list.AddressCount) + 1]) std::abort();
  int own = 0;
  for (int32_t i = 1; i <= g_list.AddressCount; ++i) {
    if (!g_list.Slots[static_cast<size_t>(i)]) std::abort();
    const store::AddressRecord& r = g_list.Slot(i);
    CheckText(r.Name), CheckText(r.Vorname), CheckText(r.Strasse), CheckText(r.PLZ), CheckText(r.Ort);
    CheckText(r.Land), CheckText(r.Telefon1), CheckText(r.Telefon2), CheckText(r.Telefon3);
    CheckText(r.TelefonK1), CheckText(r.TelefonK2), CheckText(r.TelefonK3), CheckText(r.Fax);
    CheckText(r.Geboren), CheckText(r.User0), CheckText(r.User1), CheckText(r.User2), CheckText(r.eMail);
    // A birthday is stored only in its own form, which reads back as itself.
    if (!r.Geboren.view().empty() && edit::ParseBirthday(r.Geboren.view(), 2001) != r.Geboren.get())
      std::abort();
    if (store::GetGruppen(r) & ~0x1FFu) std::abort();
    own += store::IsOwnAddress(r);
  }
  if (own > 1) std::abort();
  if (g_list.OwnAddressIndex != store::FindOwnAddress(g_list)) std::abort();
  if (added && g_list.Slot(g_list.CurrentIndex).Name.view().empty()) std::abort();
  if (tui::WindowDepth() != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SetupOnce();
  platform::VirtualConsole* con = fuzzsetup::FreshScreen();
  const uint8_t mode = data[0];
  tui::SetLanguage(mode & 1 ? tui::Language::English : tui::Language::German);
  core::TheConfig().GROSSBUCHSTABE = mode & 2;
  core::TheConfig().SOFORTSICHERN = mode & 4;
  const bool add = mode & 8;
  const uint32_t filters[4] = {store::kAllGroups, store::kAllGroups | 0x2, 0x1, 0x6};
  g_list.GroupFilter = filters[(mode >> 4) & 3];
  tui::FieldEditor().InsertMode = mode & 0x40;
  Fill();
  screen::ComputeAllGroupStats(g_list);
  screen::DrawAddressWindow();
  screen::ShowAddress(g_list, g_list.CurrentIndex, tui::Color(tui::kScreenColor));

  const size_t n = size > 201 ? 201 : size;
  for (size_t i = 1; i < n; ++i) {
    con->Key(data[i]);
    if (data[i] != keys::kExtended) con->Pause(1);  // the scan code of an extended key follows at once
  }
  // Whatever state the keys left: Esc and N end every form in a few rounds
  // (a rejected birthday and the name message take some of them).
  for (int i = 0; i < 8; ++i) {
    con->Key(keys::kEsc);
    con->Pause(1);
    con->Key('N');
    con->Pause(1);
  }
  const int32_t countBefore = g_list.AddressCount;
  try {
    if (add)
      edit::NewAddress(g_list);
    else
      edit::EditAddress(g_list);
    Check(countBefore, add);
  } catch (const platform::ScriptExhausted&) {
    std::abort();  // the form never ended
  }
  tui::CloseAllWindows();
  Clear();
  return 0;
}
