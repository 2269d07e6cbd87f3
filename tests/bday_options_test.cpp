#include <gtest/gtest.h>

#include "bday/options.h"
#include "platform/cp850.h"

namespace {

using bday::ParseOptions;
using namespace platform::literals;

TEST(BdayOptions, Defaults) {
  const auto p = ParseOptions({});
  EXPECT_TRUE(p.options.wait);
  EXPECT_TRUE(p.options.melody);
  EXPECT_EQ(p.options.semaphore, "");
  EXPECT_EQ(p.options.dataFile, "Pelk.DAT");
  EXPECT_EQ(p.options.daysAhead, 0);
  EXPECT_FALSE(p.usage);
  EXPECT_TRUE(p.unknown.empty());
}

TEST(BdayOptions, EachOption) {
  auto p = ParseOptions({"/w:0", "/L:1", "/d:Daten/Mein.Dat", "/s:Pelk.Geb", "/t:12"});
  EXPECT_FALSE(p.options.wait);
  EXPECT_FALSE(p.options.melody);  // no tune without waiting
  EXPECT_EQ(p.options.dataFile, "Daten/Mein.Dat");  // case kept
  EXPECT_EQ(p.options.semaphore, "Pelk.Geb");
  EXPECT_EQ(p.options.daysAhead, 12);

  p = ParseOptions({"/W:1", "/L:0"});
  EXPECT_TRUE(p.options.wait);
  EXPECT_FALSE(p.options.melody);

  p = ParseOptions({"/W:0", "/W:yes"});  // the last one counts
  EXPECT_TRUE(p.options.wait);
  EXPECT_TRUE(p.options.melody);
}

TEST(BdayOptions, DaysThatAreNoNumberGiveOne) {
  struct Case {
    const char* arg;
    long days;
  } cases[] = {{"/T:x", 1}, {"/T:", 1}, {"/T:3x", 1}, {"/T:99999999999999999999", 1}, {"/T:0", 0},
               {"/T:365", 365}, {"/T:-2", -2}};
  for (const Case& c : cases) EXPECT_EQ(ParseOptions({c.arg}).options.daysAhead, c.days) << c.arg;
}

TEST(BdayOptions, UnknownAndUsage) {
  auto p = ParseOptions({"/x", "hallo", "/T:2", "/?", "/W:0", "/bad"});
  EXPECT_TRUE(p.usage);
  ASSERT_EQ(p.unknown.size(), 2u);  // reading stops at "/?"
  EXPECT_EQ(p.unknown[0], "/x");
  EXPECT_EQ(p.unknown[1], "hallo");
  EXPECT_TRUE(p.options.wait);
  // Only ASCII letters: the parameter is shown as typed otherwise.
  EXPECT_EQ(bday::UpperAscii(std::string("/xä-b"_cp)), "/Xä-B"_cp);
}

}  // namespace
