/*
 * Every lookup returns an empty string or view, whatever code it is given.
 */
#include "app/error_texts.h"

namespace app {

std::string_view RuntimeErrorClass(int) { return {}; }
std::string_view RuntimeErrorText(int) { return {}; }
std::string RuntimeErrorReport(int) { return {}; }
std::string OsErrorText(int, bool) { return {}; }

}  // namespace app
