// Texts of failures: the runtime error report of the exit handler and the
// operating-system error texts of the error boxes. Code page 850.
#pragma once

#include <string>
#include <string_view>

namespace core {

// "DOS", "I/O", "Kritischer", "Nicht behebbarer" or empty.
std::string_view RuntimeErrorClass(int exitCode);
// German text of a runtime error code, empty if it has none.
std::string_view RuntimeErrorText(int exitCode);
// The report line, e.g. "DOS Fehler. Fehler-Code:   2 -> Datei nicht gefunden.";
// empty for exit code 0.
std::string RuntimeErrorReport(int exitCode);

// Text of an OS/2-style error code in English or German (at most 200 characters).
std::string OsErrorText(int code, bool english);

}  // namespace core
