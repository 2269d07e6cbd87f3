/*
 * Checks the code page 850 conversions: the _cp literal, a lossless round trip of all 256 bytes
 * through UTF-8, "?" for UTF-8 that is foreign to the page or broken, and the PC glyph drawn for
 * each byte.
 */
#include <gtest/gtest.h>

#include "platform/cp850.h"

using namespace platform;

TEST(Cp850, LiteralsAreConvertedAtCompileTime) {
  constexpr std::string_view s = "äöüÄÖÜß§ Zurück"_cp;
  EXPECT_EQ(s, std::string_view("\x84\x94\x81\x8E\x99\x9A\xE1\xF5 Zur\x81" "ck"));
  // static_assert makes a _cp literal that is not a compile-time constant fail the build rather
  // than the run.
  static_assert("┌─┐"_cp == std::string_view("\xDA\xC4\xBF"));
  static_assert("╔═╗║"_cp == std::string_view("\xC9\xCD\xBB\xBA"));
}

TEST(Cp850, RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(Cp850FromUtf8(Utf8FromCp850(all)), all);
}

TEST(Cp850, ForeignAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_EQ(Cp850FromUtf8("a€b"), "a?b");            // € is not in code page 850
  EXPECT_EQ(Cp850FromUtf8("x\xC3"), "x?");           // truncated sequence
  EXPECT_EQ(Cp850FromUtf8("\xFF\xC3\x28"), "?" "?(");  // invalid lead and continuation
}

TEST(Cp850, ControlBytesShowAsPcGlyphs) {
  EXPECT_EQ(GlyphOf(0x00), U' ');
  EXPECT_EQ(GlyphOf(0x01), U'☺');
  EXPECT_EQ(GlyphOf(0x18), U'↑');
  EXPECT_EQ(GlyphOf(0x7F), U'⌂');
  EXPECT_EQ(GlyphOf(0xDB), U'█');
}
