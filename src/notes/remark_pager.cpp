/*
 * Keeps the list's top line and cursor by plain arithmetic. Each move returns false when the
 * cursor already sits at the end it moves toward.
 */
#include "notes/remark_pager.h"

#include <algorithm>

namespace notes {

// With 20 remarks and 17 rows, the last page starts at 4; with fewer remarks than rows, it starts
// at 1.
int RemarkPager::LastTop() const { return std::max(1, count - rows + 1); }

RemarkPager StartPager(int count, int rows) {
  RemarkPager p;
  p.count = std::max(0, count);
  p.rows = std::max(1, rows);
  p.top = p.LastTop();
  p.cursor = std::max(1, p.count);
  return p;
}

bool PagerUp(RemarkPager& p) {
  if (p.cursor <= 1) return false;
  --p.cursor;
  if (p.cursor < p.top) p.top = p.cursor;
  return true;
}

bool PagerDown(RemarkPager& p) {
  if (p.cursor >= p.count) return false;
  ++p.cursor;
  if (p.cursor > p.top + p.rows - 1) p.top = p.cursor - p.rows + 1;
  return true;
}

bool PagerHome(RemarkPager& p) {
  if (p.cursor <= 1) return false;
  p.top = 1;
  p.cursor = 1;
  return true;
}

bool PagerEnd(RemarkPager& p) {
  if (p.cursor >= p.count) return false;
  p.top = p.LastTop();
  p.cursor = p.count;
  return true;
}

bool PagerPageUp(RemarkPager& p) {
  if (p.cursor <= 1) return false;
  p.top = std::max(1, p.cursor - p.rows + 1);
  p.cursor = p.top;
  return true;
}

bool PagerPageDown(RemarkPager& p) {
  if (p.cursor >= p.count) return false;
  // Puts the cursor at the top of the next window, or on the last remark once that top reaches the
  // last page.
  p.top = std::min(p.cursor + p.rows - 1, p.LastTop());
  p.cursor = p.top == p.LastTop() ? p.count : p.top;
  return true;
}

}  // namespace notes
