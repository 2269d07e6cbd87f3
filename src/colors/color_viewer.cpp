#include "colors/color_viewer.h"

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace colors {

using namespace platform::literals;

namespace {

constexpr uint8_t kNormal = 0x07;
constexpr uint8_t kBanner = 0x0E;  // yellow
constexpr int kKeyLine = 21;

}  // namespace

std::string ProgramName(std::string_view argv0) {
  size_t slash = argv0.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  // A leading dot is part of the name, not an extension.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

int TableColumn(int a) { return 14 + 3 * (a / 16); }
int TableLine(int a) { return 4 + a % 16; }

void DrawTable() {
  for (int a = 0; a < 256; ++a) {
    char number[4];
    std::snprintf(number, sizeof number, "%3d", a);
    tui::WriteAbs(TableColumn(a), TableLine(a), number, uint8_t(a));
  }
}

void DrawScreen(std::string_view programName) {
  tui::HideCursor();
  tui::SetTextWindow(1, 1, tui::ScreenCols(), tui::ScreenRows());
  tui::SetTextAttr(kNormal);
  tui::ClrScr();
  // Line 1 stays empty; the banner is line 2.
  tui::WriteAbs(1, 2, std::string(programName) + " - the 256 text attributes, for the COLOR setting of Pelk.CFG",
                kBanner);
  tui::WriteAbs(1, kKeyLine,
                "Press »space« to toggle background attribute, almost any other key to exit... "_cp,
                kNormal);
  DrawTable();
}

int RunColorViewer(std::string_view programName) {
  tui::InitScreen();
  DrawScreen(programName);
  platform::Console& con = platform::TheConsole();
  bool brightBackground = true;
  con.SetBrightBackground(brightBackground);
  for (;;) {
    // An extended key ends the loop at its first byte (0).
    uint8_t key = tui::UpKey(tui::ReadKey());
    if (key != ' ') break;
    brightBackground = !brightBackground;
    con.SetBrightBackground(brightBackground);
    DrawTable();
    // A held space bar redraws once per key read, not once per repeat.
    tui::FlushKeys();
  }
  tui::FlushKeys();
  // The shell continues below the table, which stays on the screen.
  con.SetCursorPos(1, kKeyLine + 1);
  tui::RestoreCursor();
  con.Flush();
  return 0;
}

}  // namespace colors
