/*
 * Blanks the whole screen and shows three text lines at a random place in a random colour every
 * half second until a key waits. It then rebuilds the main screen and leaves the key unread.
 */
#include "screen/screen_saver.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>

#include "core/title_clock.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

namespace {

constexpr std::string_view kLine1 = "     --> Pelk 1.80 <--"_cp;
constexpr std::string_view kLine2 = "»Winners don't use M$ products«"_cp;
constexpr std::string_view kLine3 = "     Screen Saver aktiv"_cp;

std::mt19937& Random() {
  // One engine per run, seeded once from the device.
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

// Both bounds are included, and a hi below lo yields lo, so a screen too small for the text still
// gives column or row lo.
int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(Random()); }

// Up to ms milliseconds, or until a key is waiting.
bool WaitForKey(int ms) {
  const int64_t deadline = platform::NowMs() + ms;
  for (;;) {
    // The console wait can return without a key before the deadline, so it is retried until the
    // deadline passes.
    if (platform::TheConsole().WaitForKey(deadline)) return true;
    if (platform::NowMs() >= deadline) return false;
  }
}

}  // namespace

void ScreenSaver(store::AddressList& list) {
  core::StopClock();
  tui::CloseAllWindows();
  tui::SetTextAttr(0x07);
  tui::SetTextWindow(1, 1, tui::ScreenCols(), tui::ScreenRows());
  tui::ClrScr();
  while (!tui::KeyPressed()) {
    // The widest text (31 characters) ends at ScreenCols - 1, the last one
    // at ScreenRows - 2.
    const int x = Between(1, tui::ScreenCols() - 31);
    const int y = Between(1, tui::ScreenRows() - 4);
    // Colours 1 to 7 on black, never black on black; the middle line uses the same colour with bit
    // 3 set.
    const uint8_t c = static_cast<uint8_t>(Between(1, 7));
    tui::WriteAbs(x, y, kLine1, c);
    tui::WriteAbs(x, y + 1, kLine2, static_cast<uint8_t>(c + 8));
    tui::WriteAbs(x, y + 2, kLine3, c);
    platform::TheConsole().Flush();
    WaitForKey(kSaverStepMs);
    // The clear comes after the wait, so each picture stays up for the whole step.
    tui::ClrScr();
  }
  BuildMainScreen(list);
}

}  // namespace screen
