#include "platform/process.h"

namespace platform {
int RunProgram(const std::vector<std::string>&) { return -1; }
bool IsExecutableProgram(const std::string&) { return false; }
std::string FindProgram(const std::string&) { return ""; }
}  // namespace platform
