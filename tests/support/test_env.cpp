// Tests find the built programs and the source tree through PELK_BIN and
// PELK_SOURCE; give them the build's values unless the caller set others.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
#ifdef PELK_BIN_DIR
    setenv("PELK_BIN", PELK_BIN_DIR, 0);
#endif
#ifdef PELK_SOURCE_DIR
    setenv("PELK_SOURCE", PELK_SOURCE_DIR, 0);
#endif
  }
} const g_testEnvironment;
}  // namespace
