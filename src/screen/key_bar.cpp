#include "screen/key_bar.h"

namespace screen {

void DrawKeyBar(KeyBarMode) {}

}  // namespace screen
