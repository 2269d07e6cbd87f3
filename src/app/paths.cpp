/*
 * Pass-through path helpers: paths come back unchanged, directories always count as present,
 * startup checks do nothing.
 */
#include "app/paths.h"

namespace app {

std::string ShortenPath(int, std::string_view path) { return std::string(path); }
bool EnsureDirectory(std::string_view) { return true; }
void CheckStartupDirectories() {}

}  // namespace app
