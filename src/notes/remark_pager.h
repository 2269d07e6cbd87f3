// Which remarks the call-remark list shows and where its cursor is: the
// paging rules, apart from any drawing.
#pragma once

namespace notes {

struct RemarkPager {
  int count = 0;   // remarks in the list, numbered 1..count
  int rows = 1;    // lines of the window (its height h less 1)
  int top = 1;     // remark on the first line
  int cursor = 1;  // remark under the cursor

  int CursorRow() const { return cursor - top + 1; }
  int LastTop() const;  // top of the last page
};

// The last page with the cursor on the last remark.
RemarkPager StartPager(int count, int rows);

// Each returns whether top or cursor changed.
bool PagerUp(RemarkPager& p);
bool PagerDown(RemarkPager& p);
bool PagerHome(RemarkPager& p);
bool PagerEnd(RemarkPager& p);
bool PagerPageUp(RemarkPager& p);
bool PagerPageDown(RemarkPager& p);

}  // namespace notes
