#include "screen/background.h"

namespace screen {

void DrawMainBackground() {}
void DrawTitle() {}

}  // namespace screen
