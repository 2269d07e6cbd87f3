/*
 * Keeps the program directory in a function-local static that SetProgramDir replaces and
 * ProgramDir reads.
 */
#include "app/program_dir.h"

namespace app {

namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}
}  // namespace

const std::string& ProgramDir() { return Dir(); }
void SetProgramDir(std::string dir) { Dir() = std::move(dir); }

}  // namespace app
