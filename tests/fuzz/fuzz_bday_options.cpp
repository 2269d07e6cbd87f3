// Pelkbday's command line from arbitrary bytes (parameters split at NUL):
// never a crash, no tune without waiting, and a reported parameter never
// reaches the terminal as an escape sequence.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bday/options.h"
#include "bday/output.h"
#include "platform/cp850.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += char(data[i]);
    }
  }
  const bday::ParsedCommandLine cmd = bday::ParseOptions(args);
  if (cmd.options.melody && !cmd.options.wait) std::abort();
  if (cmd.unknown.size() > args.size()) std::abort();

  std::string captured;
  bday::TheOutput().capture = &captured;
  for (const std::string& p : cmd.unknown) bday::WriteLine(bday::UpperAscii(platform::Cp850FromUtf8(p)));
  bday::TheOutput().capture = nullptr;
  if (captured.find('\x1b') != std::string::npos) std::abort();
  return 0;
}
