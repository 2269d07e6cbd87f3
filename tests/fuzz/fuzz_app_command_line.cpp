// Any bytes as command-line arguments (NUL separates them): the reader keeps
// names as written, takes only /D:, /C: and /? and never crashes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const app::CommandLine cl = app::ParseCommandLine(args, "/prog/");
  if (cl.dataFile.size() > size + 14) std::abort();
  for (char c : cl.dataFile)
    if (static_cast<uint8_t>(c) == 0) std::abort();
  if (!cl.dataFile.empty() && (static_cast<uint8_t>(cl.dataFile.front()) <= 0x20 ||
                               static_cast<uint8_t>(cl.dataFile.back()) <= 0x20))
    std::abort();
  return 0;
}
