// Any bytes as a configuration file: the settings stay within their rules and
// every unknown line is handed on whole; never a crash. No screen work, so a
// long run gets through many inputs.
#include <cstdint>
#include <string>
#include <string_view>

#include "config_invariants.h"
#include "core/config.h"
#include "platform/program_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::SetProgramDir("/pelk/");
    core::LoadDefaults();
    return true;
  }();
  (void)ready;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  core::Config c = core::DefaultConfig();
  core::ApplyConfigText(bytes, c, [](const std::string& line) { fuzzconfig::CheckUnknownLine(line); });
  fuzzconfig::CheckSettings(c);
  return 0;
}
