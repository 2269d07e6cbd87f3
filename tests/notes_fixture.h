// Screen tests of the memo files, call remarks and the shell menu: an 80x25
// virtual console that keeps every screen it showed while waiting for a key,
// a fake clock at 6.12.2001 10:15:37, a program directory of the test's own
// and an address list of the test's own. Header-only.
#pragma once

#include "support/pelk_scratch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "core/title_clock.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace notestest {

using namespace platform::literals;

// One screen as it stood when a key was read.
struct Seen {
  std::vector<platform::Cell> cells;
  // n characters (code page 850) from (x, y), absolute.
  std::string Text(int x, int y, int n) const {
    std::string s;
    for (int i = 0; i < n && x + i <= 80; ++i) s += char(cells[size_t((y - 1) * 80 + x + i - 1)].ch);
    return s;
  }
  std::string Row(int y) const { return Text(1, y, 80); }
  uint8_t Attr(int x, int y) const { return cells[size_t((y - 1) * 80 + x - 1)].attr; }
  bool Shows(std::string_view text) const {
    for (int y = 1; y <= 25; ++y)
      if (Row(y).find(text) != std::string::npos) return true;
    return false;
  }
};

class RecordingConsole : public platform::VirtualConsole {
 public:
  std::vector<Seen> seen;
  uint8_t ReadKey() override {
    seen.push_back(Seen{ReadBlock(1, 1, 80, 25)});
    return VirtualConsole::ReadKey();
  }
};

struct Person {
  std::string_view name;
  std::string_view vorname = {};
  std::string_view memo = {};
};

class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto c = std::make_unique<RecordingConsole>();
    con = c.get();
    platform::SetConsole(std::move(c));
    platform::SetClock(std::make_unique<platform::FakeClock>(platform::LocalTime{2001, 12, 6, 10, 15, 37, 0, 4}));
    tui::InitScreen();
    tui::SetTextAttr(0x07);
    tui::ApplyColors(tui::kDefaultColors);
    tui::SetLanguage(tui::Language::German);
    tui::SetSoundOn(true);
    tui::SetMessageDelay(600);
    tui::FieldEditor() = tui::FieldEditorState{};
    dir = testsupport::MakePelkScratch("notes", *list);
    memoDir = dir + "MEMO/";
    std::filesystem::create_directories(memoDir);
    core::TheConfig().MEMO = memoDir;
    store::ResetList(*list);
  }
  void TearDown() override {
    core::StopClock();
    tui::CloseAllWindows();
    store::ResetList(*list);
    platform::SetClock(nullptr);
    platform::SetConsole(nullptr);
    testsupport::RemovePelkScratch(dir, *list);
  }

  // The addresses in sorted order; the first is current and on screen.
  void SetList(std::initializer_list<Person> people) {
    list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    int32_t i = 0;
    for (const Person& p : people) {
      auto r = std::make_unique<store::AddressRecord>();
      r->Name.assign_clean(p.name);
      r->Vorname.assign_clean(p.vorname);
      r->MemoDatei.assign_clean(p.memo);
      list->Slots[size_t(++i)] = std::move(r);
    }
    list->AddressCount = i;
    list->CurrentIndex = 1;
    list->DataModified = false;
    tui::CloseAllWindows();
    screen::DrawAddressWindow();
    ShowCurrent();
  }
  void ShowCurrent() { screen::ShowAddress(*list, list->CurrentIndex, tui::Color(tui::kScreenColor)); }
  store::AddressRecord& Slot(int i) { return list->Slot(i); }

  // Keys.
  void Type(std::string_view text) { con->Type(text); }
  void Key(uint8_t k) { con->Key(k); }
  void Ext(uint8_t scan) { con->Extended(scan); }

  // The first screen seen while waiting for a key that shows text.
  const Seen* SeenWith(std::string_view text) const {
    for (const Seen& s : con->seen)
      if (s.Shows(text)) return &s;
    return nullptr;
  }
  int CountSeenWith(std::string_view text) const {
    int n = 0;
    for (const Seen& s : con->seen) n += s.Shows(text) ? 1 : 0;
    return n;
  }

  // Files of the test's program directory.
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& path, std::string_view bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // An executable shell script.
  std::string Script(const std::string& name, const std::string& body) const {
    const std::string path = dir + name;
    Write(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
  std::string LogText() const { return Read(dir + "Pelk.LOG"); }

  RecordingConsole* con = nullptr;
  std::string dir, memoDir;
  // The list the commands and the main screen work on.
  store::AddressList addresses;
  store::AddressList* list = &addresses;
};

}  // namespace notestest
