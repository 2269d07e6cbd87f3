// Screen tests of the main screen and the main loop: the virtual console and
// fake clock of tuitest::ScreenTest, configuration defaults, a program
// directory of the test's own, and helpers that fill the address list.
// Header-only (see tui_screen_fixture.h).
#pragma once

#include "support/pelk_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "core/run_flags.h"
#include "store/address_list.h"
#include "store/journal.h"
#include "support/tui_screen_fixture.h"

namespace screentest {

struct Person {
  std::string_view name;
  std::string_view vorname = {};
  uint32_t groups = 0;
};

inline std::unique_ptr<store::AddressRecord> MakeRecord(std::string_view name, std::string_view vorname,
                                                        uint32_t groups = 0) {
  auto r = std::make_unique<store::AddressRecord>();
  r->Name.assign_clean(name);
  r->Vorname.assign_clean(vorname);
  store::SetGruppen(*r, groups);
  return r;
}

class ListScreenTest : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    tuitest::ScreenTest::SetUp();
    dir = testsupport::MakePelkScratch("screen", list);
  }
  void TearDown() override {
    store::ResetList(list);
    tuitest::ScreenTest::TearDown();
    testsupport::RemovePelkScratch(dir, list);
  }

  // Addresses in the given (already sorted) order, slot 0 the header.
  void SetList(std::initializer_list<Person> people) {
    store::ResetList(list);
    list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    int32_t i = 0;
    for (const Person& p : people) list.Slots[static_cast<size_t>(++i)] = MakeRecord(p.name, p.vorname, p.groups);
    list.AddressCount = i;
    list.CurrentIndex = 1;
  }
  // n addresses "A0001" … in order, none in a group.
  void SetNumberedList(int n) {
    store::ResetList(list);
    list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    for (int i = 1; i <= n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "A%04d", i);
      list.Slots[static_cast<size_t>(i)] = MakeRecord(name, "");
    }
    list.AddressCount = n;
    list.CurrentIndex = 1;
  }

  std::string LogText() const {
    std::string out;
    FILE* f = std::fopen((dir + "Pelk.LOG").c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }

  std::string dir;
  store::AddressList list;
};

}  // namespace screentest
