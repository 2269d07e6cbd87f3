#include <algorithm>

#include "platform/console.h"

namespace platform {

void Console::ScrollRegion(int x1, int y1, int x2, int y2, int lines, Cell fill) {
  std::lock_guard lock(mutex_);
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, cols_);
  y2 = std::min(y2, rows_);
  if (x2 < x1 || y2 < y1 || lines == 0) return;
  const int height = y2 - y1 + 1;
  // Row y takes the cells of row y + lines; walking away from the rows that
  // are read keeps every source row intact until it has been copied.
  auto copyRow = [&](int y) {
    const int from = y + lines;
    for (int x = x1; x <= x2; ++x) Put(x, y, from >= y1 && from <= y2 ? At(x, from) : fill);
  };
  if (lines >= height || -lines >= height) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Put(x, y, fill);
  } else if (lines > 0) {
    for (int y = y1; y <= y2; ++y) copyRow(y);
  } else {
    for (int y = y2; y >= y1; --y) copyRow(y);
  }
}

}  // namespace platform
