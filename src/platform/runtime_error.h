// A failure that ends the program: carries the runtime error code that the
// exit handler reports (the classic numbers: 100 read past the end, 101 disk
// full on write, otherwise the DOS number of the operating-system error).
#pragma once

#include <exception>
#include <string>

namespace platform {

inline constexpr int kErrorReadPastEnd = 100;
inline constexpr int kErrorDiskFull = 101;

struct RuntimeError : std::exception {
  int code = 0;
  std::string detail;  // for the log and debugging only, never shown as the error text
  explicit RuntimeError(int c, std::string d = {}) : code(c), detail(std::move(d)) {}
  const char* what() const noexcept override { return "runtime error"; }
};

// Throws the runtime error of an I/O failure with errno value err:
// ENOSPC while writing gives 101, everything else the mapped DOS number.
[[noreturn]] void ThrowIoError(int err, bool writing, std::string detail = {});

}  // namespace platform
