#include "app/fatal_error.h"

#include "platform/runtime_error.h"

namespace app {

// Throws platform::RuntimeError with code 0, carrying the message as detail.
void FatalError(std::string_view message) { throw platform::RuntimeError(0, std::string(message)); }

}  // namespace app
