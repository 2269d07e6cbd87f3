// Alt-J on the screen: the two notices for their time, and the jump that
// makes the caller's address the current one and shows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/config.h"
#include "platform/clock.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "support/tui_screen_fixture.h"
#include "tel/caller_id.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

// A clock that lets the test look at the screen while a notice waits.
struct PeekClock : platform::Clock {
  std::function<void()> onSleep;
  int64_t now = 0;
  int64_t MonotonicMs() override { return now; }
  platform::LocalTime Local() override { return {}; }
  void Sleep(int ms, const std::atomic<bool>*) override {
    if (onSleep) onSleep();
    now += ms;
  }
  void WakeSleepers() override {}
};

class CallerJump : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    tuitest::ScreenTest::SetUp();
    auto clock = std::make_unique<PeekClock>();
    peek = clock.get();
    platform::SetClock(std::move(clock));
    store::ResetList(*list);
    list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    const char* names[][3] = {{"Adam", "Anton", "0301"}, {"Bauer", "Berta", "030 / 123 45-67"}, {"Meier", "Hans", ""}};
    for (int i = 0; i < 3; ++i) {
      auto r = std::make_unique<store::AddressRecord>();
      r->Name.assign_clean(names[i][0]);
      r->Vorname.assign_clean(names[i][1]);
      r->Telefon2.assign_clean(names[i][2]);
      list->Slots[size_t(i + 1)] = std::move(r);
    }
    list->AddressCount = 3;
    list->CurrentIndex = 1;
  }
  void TearDown() override {
    tel::SetLastCaller("");
    store::ResetList(*list);
    tuitest::ScreenTest::TearDown();
  }

  // Runs the jump; what the notice showed while it waited is kept.
  void Jump() {
    row10.clear();
    row12.clear();
    depth = 0;
    peek->onSleep = [&] {
      row10 = con->RowText(10);
      row12 = con->RowText(12);
      depth = tui::WindowDepth();
      rowAttr = con->AttrAt(col, 12);
    };
    tel::JumpToLastCaller(*list);
  }

  PeekClock* peek = nullptr;
  // The list the main screen shows.
  store::AddressList addresses;
  store::AddressList* list = &addresses;
  std::string row10, row12;
  int depth = 0;
  int col = 0;
  uint8_t rowAttr = 0;
};

TEST_F(CallerJump, NoCallerNotice) {
  FillPattern();
  const auto before = Snapshot();
  col = 30;
  Jump();
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(peek->now, 600);
  // Centred window of width 27 and height 4: columns 27..54, rows 10..14;
  // the text at its column 3.
  EXPECT_EQ(row10.substr(26, 1), "\xC9");
  EXPECT_EQ(row10.substr(32, 15), "[CallerID Pipe]");
  EXPECT_EQ(row12.substr(29, 22), "Kein Anrufer vorhanden");
  EXPECT_EQ(rowAttr, tui::Color(tui::kDialogAccentColor));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(list->CurrentIndex, 1);

  tui::SetLanguage(tui::Language::English);
  tel::SetLastCaller("Bauer Calling");  // the word is case-sensitive
  Jump();
  EXPECT_EQ(row12.substr(29, 17), "No caller to find");
}

TEST_F(CallerJump, NotFoundNotice) {
  tel::SetLastCaller("Unbekannt calling");
  col = 26;
  Jump();
  EXPECT_EQ(depth, 1);
  // Width 35: columns 23..58.
  EXPECT_EQ(row10.substr(22, 1), "\xC9");
  EXPECT_EQ(row10.substr(32, 15), "[CallerID Pipe]");
  EXPECT_EQ(row12.substr(25, 30), "Letzter Anrufer nicht gefunden");
  EXPECT_EQ(rowAttr, tui::Color(tui::kDialogAccentColor));
  EXPECT_EQ(list->CurrentIndex, 1);
  tui::SetLanguage(tui::Language::English);
  Jump();
  EXPECT_EQ(row12.substr(25, 23), "Cannot find last caller");
}

TEST_F(CallerJump, EmptyCallerTextDoesNothing) {
  tel::SetLastCaller("   calling");
  FillPattern();
  const auto before = Snapshot();
  Jump();
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(peek->now, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CallerJump, NumberAndNameMakeTheAddressCurrent) {
  tel::SetLastCaller("0301234567 calling");
  Jump();
  EXPECT_EQ(list->CurrentIndex, 2);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(con->Text(15, 6, 5), "Bauer");

  // Already current: nothing is drawn.
  FillPattern();
  const auto before = Snapshot();
  Jump();
  EXPECT_EQ(list->CurrentIndex, 2);
  EXPECT_EQ(Snapshot(), before);

  tel::SetLastCaller("Herr Meier calling");
  Jump();
  EXPECT_EQ(list->CurrentIndex, 3);
  EXPECT_EQ(con->Text(15, 6, 5), "Meier");
}

}  // namespace
