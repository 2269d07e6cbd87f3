#include "app/read_only.h"

namespace app {

void ShowReadOnlyNotice() {}

}  // namespace app
