// Any bytes as a configuration file: the settings stay within their rules
// and an unknown line shows the token window, which closes again; never a crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "config_invariants.h"
#include "core/config.h"
#include "screen/config_windows.h"
#include "platform/program_dir.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

platform::VirtualConsole* Setup() {
  static platform::VirtualConsole* con = [] {
    auto c = std::make_unique<platform::VirtualConsole>(80, 25);
    auto* raw = c.get();
    platform::SetConsole(std::move(c));
    platform::SetClock(std::make_unique<platform::FakeClock>());
    tui::InitScreen();
    tui::ApplyColors(tui::kDefaultColors);
    platform::SetProgramDir("/pelk/");
    core::LoadDefaults();
    return raw;
  }();
  return con;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::VirtualConsole* con = Setup();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  core::Config c = core::DefaultConfig();
  bool shown = false;
  core::ApplyConfigText(bytes, c, [&](const std::string& line) {
    fuzzconfig::CheckUnknownLine(line);
    // One window per input covers every kind of line over a run; the reader
    // itself is fuzzed fast by fuzz_core_config.
    if (shown) return;
    shown = true;
    con->Type(" ");
    screen::ShowTokenError(core::ConfigFileName, line);
    fuzzconfig::Check(tui::WindowDepth() == 0);
  });

  fuzzconfig::CheckSettings(c);

  // The missing-file window with the input as a file name of any length.
  if (size > 0 && data[0] % 16 == 0) {
    con->Type(" ");
    screen::ShowConfigMissing(std::string(bytes.substr(0, 300)));
    fuzzconfig::Check(tui::WindowDepth() == 0);
  }
  return 0;
}
