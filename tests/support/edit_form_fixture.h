// Screen tests of the edit form: an 80x25 virtual console that can show the
// screen at the moment a key is read, a fake clock in 2001, default
// configuration, a program directory of the test's own, and the main
// screen's address window with a small address list. Header-only.
#pragma once

#include "support/pelk_scratch.h"
#include "support/test_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "edit/address_form.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace edittest {

// Calls onRead before every key read, so a test can look at a dialog while
// it waits.
class SnoopConsole : public platform::VirtualConsole {
 public:
  std::function<void()> onRead;
  uint8_t ReadKey() override {
    if (onRead) onRead();
    return VirtualConsole::ReadKey();
  }
};

using namespace testkeys;

struct Person {
  std::string_view name;
  std::string_view vorname = {};
  uint32_t groups = 0;
  bool own = false;
};

class EditFormTest : public ::testing::Test {
 public:
  void SetUp() override {
    auto c = std::make_unique<SnoopConsole>();
    con = c.get();
    platform::SetConsole(std::move(c));
    platform::SetClock(std::make_unique<platform::FakeClock>());  // 6.12.2001
    tui::InitScreen();
    tui::ApplyColors(tui::kDefaultColors);
    tui::SetLanguage(tui::Language::German);
    tui::SetSoundOn(true);
    tui::FieldEditor() = tui::FieldEditorState{};
    dir = testsupport::MakePelkScratch("edit", list);
    edit::InstallFieldEditorHooks();
  }
  void TearDown() override {
    con->onRead = nullptr;
    tui::CloseAllWindows();
    platform::SetClock(nullptr);
    platform::SetConsole(nullptr);
    testsupport::RemovePelkScratch(dir, list);
  }

  // The addresses in sorted order; the main screen shows the first.
  void SetList(std::initializer_list<Person> people) {
    store::ResetList(list);
    list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    int32_t i = 0;
    for (const Person& p : people) {
      auto r = std::make_unique<store::AddressRecord>();
      r->Name.assign_clean(p.name);
      r->Vorname.assign_clean(p.vorname);
      store::SetGruppen(*r, p.groups);
      store::SetOwnAddress(*r, p.own);
      list.Slots[size_t(++i)] = std::move(r);
    }
    list.AddressCount = i;
    list.CurrentIndex = 1;
    list.OwnAddressIndex = store::FindOwnAddress(list);
    screen::ComputeAllGroupStats(list);
    screen::DrawAddressWindow();
    screen::ShowAddress(list, 1, tui::Color(tui::kScreenColor));
  }

  // Keys: text as typed, then the listed keys.
  void Type(std::string_view text) { con->Type(text); }
  void Press(std::initializer_list<K> keys) {
    for (const K& k : keys) testkeys::Press(*con, k);
  }
  // A key that must not count as type-ahead of a dialog (which drops those).
  void After(std::initializer_list<K> keys) {
    con->Pause(5);
    Press(keys);
  }
  void TypeAfter(std::string_view text) {
    con->Pause(5);
    Type(text);
  }

  // A fresh start inside one test (for tables of cases).
  void Fresh() {
    TearDown();
    SetUp();
  }
  // The key that closes a message box; later keys are not type-ahead.
  void CloseBox() {
    con->Key(' ');
    con->Pause(5);
  }

  store::AddressRecord& Current() { return list.Slot(list.CurrentIndex); }
  // Address window inside (1,1) is screen (7,5).
  std::string Inside(int x, int y, int n) const { return con->Text(6 + x, 4 + y, n); }
  uint8_t InsideAttr(int x, int y) const { return con->AttrAt(6 + x, 4 + y); }

  std::string ReadFile(const std::string& name) const {
    std::string out;
    FILE* f = std::fopen((dir + name).c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(dir + name); }

  SnoopConsole* con = nullptr;
  std::string dir;
  store::AddressList list;
};

}  // namespace edittest
