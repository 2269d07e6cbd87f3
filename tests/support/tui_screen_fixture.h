// A fresh 80x25 VirtualConsole, a fake clock and the toolkit reset to its
// start state, for screen tests. Header-only: every test binary compiles the
// support sources, and not all of them link the toolkit.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/virtual_console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tuitest {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto console = std::make_unique<platform::VirtualConsole>(80, 25);
    con = console.get();
    platform::SetConsole(std::move(console));
    platform::SetClock(std::make_unique<platform::FakeClock>());
    tui::InitScreen();
    tui::SetTextAttr(0x07);
    tui::ApplyColors(tui::kDefaultColors);
    tui::SetLanguage(tui::Language::German);
    tui::SetSoundOn(true);
    tui::SetMessageDelay(600);
  }
  void TearDown() override {
    tui::CloseAllWindows();
    platform::SetClock(nullptr);
    platform::SetConsole(nullptr);
  }

  // Every cell different from its neighbours: restoring the wrong cell shows.
  void FillPattern() {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x)
        con->WriteText(x, y, std::string(1, char('!' + (x * 7 + y * 13) % 90)),
                       uint8_t((x * 3 + y * 11) % 256));
  }
  std::vector<platform::Cell> Snapshot() const { return con->ReadBlock(1, 1, 80, 25); }

  platform::VirtualConsole* con = nullptr;
};

}  // namespace tuitest
