/*
 * Logging starts switched on. LogLine returns just the text, ignoring the time and the flag, and
 * LogAction does nothing.
 */
#include "app/log.h"

namespace app {

std::atomic<bool> LogOn{true};

std::string_view LogWeekday(int, bool) { return {}; }
std::string LogLine(const platform::LocalTime&, bool, std::string_view text) { return std::string(text); }
void LogAction(std::string_view) {}

}  // namespace app
