// Paging rules of the call-remark list: which remarks are shown and where
// the cursor stands after each key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notes/remark_pager.h"

namespace notes {
namespace {

enum Key { Up, Down, Home, End, PgUp, PgDn };

bool Apply(RemarkPager& p, Key k) {
  switch (k) {
    case Up: return PagerUp(p);
    case Down: return PagerDown(p);
    case Home: return PagerHome(p);
    case End: return PagerEnd(p);
    case PgUp: return PagerPageUp(p);
    case PgDn: return PagerPageDown(p);
  }
  return false;
}

TEST(RemarkPager, StartsOnTheLastPageWithTheCursorOnTheLastRemark) {
  struct Case {
    int count, rows, top, cursor;
  } cases[] = {{1, 1, 1, 1}, {5, 5, 1, 5}, {17, 17, 1, 17}, {40, 17, 24, 40}, {999, 17, 983, 999}};
  for (const Case& c : cases) {
    RemarkPager p = StartPager(c.count, c.rows);
    EXPECT_EQ(p.top, c.top) << c.count;
    EXPECT_EQ(p.cursor, c.cursor) << c.count;
    EXPECT_EQ(p.CursorRow(), c.cursor - c.top + 1);
  }
}

// 40 remarks, 17 lines (a window 18 high): one key after another from the start.
TEST(RemarkPager, KeysMoveAndPageAsTheListScreenDoes) {
  struct Step {
    Key key;
    bool changed;
    int top, cursor;
  } steps[] = {
      {Down, false, 24, 40},  // already on the last remark
      {End, false, 24, 40},
      {Up, true, 24, 39},
      {PgUp, true, 23, 23},   // max(1, 39 - 17 + 1)
      {Up, true, 22, 22},     // at the top row the list scrolls
      {PgUp, true, 6, 6},
      {PgUp, true, 1, 1},     // max(1, 6 - 16)
      {PgUp, false, 1, 1},
      {Up, false, 1, 1},
      {Home, false, 1, 1},
      {PgDn, true, 17, 17},   // min(1 + 16, 24)
      {Down, true, 17, 18},
      {PgDn, true, 24, 40},   // min(18 + 16, 24) is the last page: last remark, bottom row
      {PgDn, false, 24, 40},
      {Home, true, 1, 1},
      {Down, true, 1, 2},
      {End, true, 24, 40},
  };
  RemarkPager p = StartPager(40, 17);
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(Apply(p, s.key), s.changed) << "step " << n;
    EXPECT_EQ(p.top, s.top) << "step " << n;
    EXPECT_EQ(p.cursor, s.cursor) << "step " << n;
    EXPECT_GE(p.CursorRow(), 1);
    EXPECT_LE(p.CursorRow(), p.rows);
    ++n;
  }
}

TEST(RemarkPager, DownAtTheBottomRowScrollsOneLine) {
  RemarkPager p = StartPager(40, 17);
  PagerHome(p);
  for (int i = 1; i < 17; ++i) PagerDown(p);
  EXPECT_EQ(p.top, 1);
  EXPECT_EQ(p.CursorRow(), 17);
  EXPECT_TRUE(PagerDown(p));
  EXPECT_EQ(p.top, 2);
  EXPECT_EQ(p.cursor, 18);
  EXPECT_EQ(p.CursorRow(), 17);
}

TEST(RemarkPager, AShortListNeverScrolls) {
  RemarkPager p = StartPager(3, 3);
  for (Key k : {Up, Up, Up, PgDn, PgUp, Down, End, Home, PgDn}) {
    Apply(p, k);
    EXPECT_EQ(p.top, 1);
    EXPECT_GE(p.cursor, 1);
    EXPECT_LE(p.cursor, 3);
  }
  EXPECT_EQ(p.cursor, 3);  // the last PgDn lands on the last remark
}

}  // namespace
}  // namespace notes
