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
// Control bytes of the text (below 32, and 127) are written as '?', so that
// showing the log on a terminal runs nothing the data may hold.
std::string LogLine(const platform::LocalTime& t, bool english, std::string_view text);

// Appends LogLine(now, SPRACHE == 1, text) + CR LF to ProgramDir + "Pelk.LOG"
// when LogOn. The append is not synced: the line that ends a run ("└ ...")
// syncs the log, and so does SyncLog. The log is a side file
// (platform/side_files.h). A failed write is reported once in a box of its
// own; the run goes on without the log.
void LogAction(std::string_view text);
// fsync of the log, for the backup thread and the end of the run.
void SyncLog();
// Whether a failed write switched the log off for the rest of the run.
bool LogFailed();
// Tests start again with a working log.
void ResetLogFailure();

}  // namespace core
