// Pelkbday's reading of a data file from arbitrary bytes: never a crash, and
// the output never carries an escape character from the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bday/check_birthdays.h"
#include "bday/output.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_bday_records." + std::to_string(::getpid());
  static bool init = [] {
    platform::SetClock(std::make_unique<platform::FakeClock>());  // beeps take no time
    return true;
  }();
  (void)init;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  std::string captured;
  bday::TheOutput().capture = &captured;
  bday::Options o;
  o.dataFile = path;
  o.daysAhead = size > 0 ? data[0] : 0;
  const bday::CheckResult r = bday::CheckBirthdays(o, dates::Date{2004, 2, 29});
  bday::TheOutput().capture = nullptr;
  if (captured.find('\x1b') != std::string::npos) std::abort();
  if (r.found > r.records) std::abort();
  ::chmod(path.c_str(), 0600);
  ::unlink(path.c_str());
  return 0;
}
