#include "core/log.h"

#include <cstdio>

#include "core/config.h"
#include "platform/program_dir.h"
#include "platform/files.h"
#include "platform/runtime_error.h"

namespace core {

std::atomic<bool> LogOn{true};

namespace {
constexpr std::string_view kGermanDays[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
constexpr std::string_view kEnglishDays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
}  // namespace

std::string_view LogWeekday(int weekday, bool english) {
  int d = ((weekday % 7) + 7) % 7;
  return english ? kEnglishDays[d] : kGermanDays[d];
}

std::string LogLine(const platform::LocalTime& t, bool english, std::string_view text) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, " %02d.%02d.%d %02d:%02d:%02d ", t.day, t.month, t.year, t.hour,
                t.minute, t.second);
  std::string line(LogWeekday(t.weekday, english));
  line += stamp;
  line += text;
  return line;
}

void LogAction(std::string_view text) {
  if (!LogOn) return;
  std::string line = LogLine(platform::Now(), TheConfig().SPRACHE == 1, text);
  line += "\r\n";
  int error = 0;
  if (!platform::AppendToFile(platform::ProgramDir() + "Pelk.LOG", line, &error)) {
    // A full disk while writing is the classic "disk full" runtime error.
    throw platform::RuntimeError(error == 39 || error == 112 ? platform::kErrorDiskFull : error,
                                 "Pelk.LOG");
  }
}

}  // namespace core
