// The console's region scroll: rows move inside the rectangle only, the rows
// left behind take the fill cell, and counts beyond the height blank it all.
#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_console.h"

namespace {

// Row y of a 10x6 console holds "y" repeated, attribute y; the scroll works
// on columns 3..7, rows 2..5.
class ConsoleScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int y = 1; y <= 6; ++y) con.WriteText(1, y, std::string(10, char('0' + y)), uint8_t(y));
  }
  std::string Row(int y) const { return con.RowText(y); }
  platform::VirtualConsole con{10, 6};
  const platform::Cell fill{'.', 0x1F};
};

TEST_F(ConsoleScroll, MovesRowsWithinTheRectangleOnly) {
  struct Case {
    int lines;
    const char* rows[6];
  };
  const Case cases[] = {
      {1, {"1111111111", "2233333222", "3344444333", "4455555444", "55.....555", "6666666666"}},
      {2, {"1111111111", "2244444222", "3355555333", "44.....444", "55.....555", "6666666666"}},
      {-1, {"1111111111", "22.....222", "3322222333", "4433333444", "5544444555", "6666666666"}},
      {-3, {"1111111111", "22.....222", "33.....333", "44.....444", "5522222555", "6666666666"}},
      {4, {"1111111111", "22.....222", "33.....333", "44.....444", "55.....555", "6666666666"}},
      {-9, {"1111111111", "22.....222", "33.....333", "44.....444", "55.....555", "6666666666"}},
      {0, {"1111111111", "2222222222", "3333333333", "4444444444", "5555555555", "6666666666"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    SetUp();
    con.ScrollRegion(3, 2, 7, 5, c.lines, fill);
    for (int y = 1; y <= 6; ++y) EXPECT_EQ(Row(y), c.rows[y - 1]) << "row " << y;
  }
}

TEST_F(ConsoleScroll, AttributesMoveWithTheCharactersAndTheFillKeepsItsOwn) {
  con.ScrollRegion(3, 2, 7, 5, 1, fill);
  EXPECT_EQ(con.AttrAt(3, 2), 3);  // came from row 3
  EXPECT_EQ(con.AttrAt(2, 2), 2);  // outside the rectangle
  EXPECT_EQ(con.AttrAt(7, 5), 0x1F);
  EXPECT_EQ(con.AttrAt(8, 5), 5);
}

TEST_F(ConsoleScroll, RectangleIsCutToTheScreen) {
  con.ScrollRegion(8, 5, 40, 30, 1, fill);  // columns 8..10, rows 5..6
  EXPECT_EQ(Row(5), "5555555666");
  EXPECT_EQ(Row(6), "6666666...");
  con.ScrollRegion(5, 4, 2, 9, 1, fill);  // empty: nothing happens
  EXPECT_EQ(Row(4), "4444444444");
}

}  // namespace
