// Screen tests of the browse features: the list fixture of the main screen
// with the address window open, key helpers and the list the commands work on.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp850.h"
#include "screen/background.h"
#include "screen/group_stats.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"
#include "support/test_keys.h"

namespace browsetest {

using namespace testcolors;

class BrowseTest : public screentest::ListScreenTest {
 protected:
  store::AddressList& List() { return list; }
  store::AddressRecord& Rec(int i) { return List().Slot(i); }

  // The main screen's address window with the current address, as the main
  // loop has it when a command starts.
  void MainScreen() {
    screen::ComputeAllGroupStats(list);
    screen::DrawMainBackground();
    screen::DrawAddressWindow();
    screen::ShowAddress(list, list.CurrentIndex, kScreen);
  }
  // One press each, a moment apart: commands drop keys typed ahead.
  void Keys(std::initializer_list<testkeys::K> ks) {
    for (testkeys::K k : ks) {
      testkeys::Press(*con, k);
      con->Pause(1);
    }
  }
  void Type(std::string_view text) {
    for (char c : text) {
      con->Key(uint8_t(c));
      con->Pause(1);
    }
  }
  // The text of n cells from (x, y), trailing blanks removed.
  std::string Trimmed(int x, int y, int n) const {
    std::string s = con->Text(x, y, n);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Name shown in the address window.
  std::string ShownName() const { return Trimmed(15, 6, 30); }
  bool AttrsAre(int x, int y, int n, uint8_t attr) const {
    for (int i = 0; i < n; ++i)
      if (con->AttrAt(x + i, y) != attr) return false;
    return true;
  }
};

}  // namespace browsetest
