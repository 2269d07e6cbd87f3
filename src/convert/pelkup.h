// The converter run: from the banner to the last key.
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace convert {

struct PelkupIo {
  std::istream* in = nullptr;    // the answer line
  std::ostream* out = nullptr;   // UTF-8 text
  bool colors = false;           // ANSI colours (stdout is a terminal)
  std::function<void()> clearScreen = [] {};
  std::function<void()> discardKeys = [] {};
  std::function<void()> waitKey = [] {};
  std::string dir;               // directory of the files, "" = current, else ends with '/'
};

// Runs the converter; returns the exit code (0, or 99 for a file of the wrong version).
int RunPelkup(PelkupIo& io);

}  // namespace convert
