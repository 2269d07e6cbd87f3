// Screen tests of the calendar: a virtual console that can run a check
// before a given key is read (to look at the screen in the middle of a key
// loop), a fake clock set to "today", and the calendar window.
// Header-only (see tui_screen_fixture.h).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "calendar/date_numbers.h"
#include "core/config.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "support/tui_screen_fixture.h"
#include "tui/screen.h"

namespace caltest {

struct Person {
  const char* name;
  const char* geboren;
};

class HookConsole : public platform::VirtualConsole {
 public:
  using VirtualConsole::VirtualConsole;
  // hooks[n] runs before the n-th ReadKey (counting from 0), each byte of an
  // extended key being one read.
  std::map<int, std::function<void()>> hooks;
  int reads = 0;
  uint8_t ReadKey() override {
    if (auto it = hooks.find(reads); it != hooks.end()) it->second();
    ++reads;
    return VirtualConsole::ReadKey();
  }
};

class CalendarTest : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    tuitest::ScreenTest::SetUp();
    auto console = std::make_unique<HookConsole>(80, 25);
    hook = console.get();
    con = console.get();
    platform::SetConsole(std::move(console));
    tui::InitScreen();
    core::LoadDefaults();
  }

  void TearDown() override {
    store::ResetList(List());
    tuitest::ScreenTest::TearDown();
  }

  store::AddressList& List() { return addresses; }

  // The people in list order, the first one current, the address window drawn.
  void SetPeople(std::initializer_list<Person> people) {
    store::AddressList& list = List();
    store::ResetList(List());
    list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    int32_t i = 0;
    for (const Person& p : people) {
      auto r = std::make_unique<store::AddressRecord>();
      r->Name.assign_clean(p.name);
      r->Geboren.assign_clean(p.geboren);
      list.Slots[size_t(++i)] = std::move(r);
    }
    list.AddressCount = i;
    list.CurrentIndex = 1;
    screen::DrawAddressWindow();
    screen::ShowAddress(list, 1, tui::Color(tui::kScreenColor));
  }


  // Today at noon on the fake clock.
  dates::Date SetToday(int y, int m, int d) {
    platform::SetClock(std::make_unique<platform::FakeClock>(platform::LocalTime{y, m, d, 12, 0, 0, 0, 0}));
    return dates::Date{y, m, d};
  }

  // The calendar window as ShowCalendar opens it.
  void OpenCalendarWindow() {
    tui::OpenCenteredWindow(75, 14, 0, tui::Color(tui::kScreenColor), "[Kalender]");
  }

  // n characters of the text window from window-relative (x, y).
  std::string At(int x, int y, int n) const {
    const tui::Rect w = tui::TextWindow();
    return con->Text(w.left + x - 1, w.top + y - 1, n);
  }
  uint8_t AttrAt(int x, int y) const {
    const tui::Rect w = tui::TextWindow();
    return con->AttrAt(w.left + x - 1, w.top + y - 1);
  }
  // All n cells from (x, y) in attr.
  bool AllAttr(int x, int y, int n, uint8_t attr) const {
    for (int i = 0; i < n; ++i)
      if (AttrAt(x + i, y) != attr) return false;
    return true;
  }

  // A step of a key script: the check runs before the key is read. Every
  // queued byte is read once, by the program or by its dropping of keys.
  void PlainKey(uint8_t k, std::function<void()> check = {}) {
    if (check) hook->hooks[pendingReads] = std::move(check);
    con->Pause(1);  // keys typed ahead would be dropped
    con->Key(k);
    pendingReads += 1;
  }
  void ExtendedKey(uint8_t scan, std::function<void()> check = {}) {
    if (check) hook->hooks[pendingReads] = std::move(check);
    con->Pause(1);
    con->Extended(scan);
    pendingReads += 2;
  }

  // Drops what is left of the key script and every check: a fresh start
  // within one test.
  void ResetScript() {
    hook->hooks.clear();
    while (hook->PendingScript() > 0) hook->VirtualConsole::ReadKey();
    hook->reads = 0;
    pendingReads = 0;
  }

  HookConsole* hook = nullptr;
  int pendingReads = 0;
  store::AddressList addresses;
};

}  // namespace caltest
