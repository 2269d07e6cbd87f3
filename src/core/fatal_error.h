// The full-screen report of a failure the data file's reader or writer cannot
// recover from.
#pragma once

#include <string_view>

namespace store {
struct AddressList;
}

namespace core {

// Shows the message, logs "└ " + message, frees the address list, waits for a
// key and ends the program: throws platform::RuntimeError with code 0, which
// main lets through to the exit handler (abort line, empty report).
[[noreturn]] void FatalError(store::AddressList& list, std::string_view message);

}  // namespace core
