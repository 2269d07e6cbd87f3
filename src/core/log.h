// The action log Pelk.LOG in ProgramDir: one line per event, appended.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace core {

// Whether LogAction writes; from LOGACTIONS, toggled at run time.
extern std::atomic<bool> LogOn;

// Two-letter weekday (0 = Sunday) in German or English.
std::string_view LogWeekday(int weekday, bool english);
// One log line without its line end: "Mo 06.12.2001 09:05:07 " + text.
std::string LogLine(const platform::LocalTime& t, bool english, std::string_view text);

// Appends LogLine(now, SPRACHE == 1, text) + CR LF to ProgramDir + "Pelk.LOG"
// when LogOn; the append is fsynced. A failure ends the program through a
// platform::RuntimeError with the DOS error code.
void LogAction(std::string_view text);

}  // namespace core
