// Envelope layouts from UMSCHLAG.PLK: sections, placeholders in table order
// with their printer codes, and the limits of the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/envelope.h"
#include "export_records.h"
#include "platform/cp850.h"

namespace {

using namespace platform::literals;

const store::AddressRecord kOwn = exporttest::Record(
    {.Name = "Selbst", .Vorname = "Ich", .Strasse = "Eigenweg 1", .PLZ = "11111", .Ort = "Heimat", .Land = "D"});
const store::AddressRecord kCurrent = exporttest::Record({.Name = std::string("Müller"_cp),
                                                          .Vorname = "Hans",
                                                          .Strasse = "Hauptstr. 1",
                                                          .PLZ = "1010",
                                                          .Ort = "Wien",
                                                          .Land = "A"});

std::vector<exports::EnvelopeLayout> Read(const std::string& file,
                                          const store::AddressRecord& current = kCurrent) {
  return exports::ReadEnvelopeLayouts(file, kOwn, current);
}

// The lines of the only layout of file.
std::vector<std::string> Lines(const std::string& file, const store::AddressRecord& current = kCurrent) {
  auto layouts = Read(file, current);
  EXPECT_EQ(layouts.size(), 1u) << file;
  return layouts.empty() ? std::vector<std::string>{} : layouts[0].lines;
}

using L = std::vector<std::string>;
const std::string M = std::string("Müller"_cp);

TEST(EnvelopeLayouts, Placeholders) {
  struct Case {
    std::string body;
    L lines;
  } cases[] = {
      // Two placeholders in one line, and NAME twice: only the first is replaced.
      {"VORNAME NAME\n", {"Hans " + M}},
      {"NAME und NAME\n", {M + " und NAME"}},
      // Lower case is found too; the rest of the line keeps its case.
      {"Herrn vorname Name, in Ort\n", {"Herrn Hans " + M + ", in Wien"}},
      // The own address: MYNAME is taken before NAME could be found inside it.
      {"MYVORNAME MYNAME\nMYSTRASSE\nMYLAND-MYPLZ MYORT\n", {"Ich Selbst", "Eigenweg 1", "D-11111 Heimat"}},
      {"MYNAME an NAME\n", {"Selbst an " + M}},
      {"STRASSE\nLAND-PLZ ORT\n", {"Hauptstr. 1", "A-1010 Wien"}},
      // Placeholders inside words are placeholders all the same.
      {"Porto\n", {"PWieno"}},
      // Lines stay as written: blanks kept, empty lines kept.
      {"   Abs.:  \n\nX\n", {"   Abs.:  ", "", "X"}},
      {"CR LF\r\nlines\r\n", {"CR LF", "lines"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines("UMSCHLAG Test\n" + c.body + "ENDUMSCHLAG\n"), c.lines) << c.body;
}

TEST(EnvelopeLayouts, ValuesAreNotSearchedForPlaceholders) {
  store::AddressRecord loud = exporttest::Record({.Name = "NORTH", .Vorname = "PLZNAME", .PLZ = "9", .Ort = "Ulm"});
  EXPECT_EQ(Lines("UMSCHLAG X\nVORNAME NAME ORT PLZ\nENDUMSCHLAG\n", loud), L{"PLZNAME NORTH Ulm 9"});
}

TEST(EnvelopeLayouts, CodesBeforeTheirPlaceholders) {
  EXPECT_EQ(Lines("SCHRIFT\nNAME #27 #69\nENDSCHRIFT\nUMSCHLAG L\nVORNAME NAME\nENDUMSCHLAG\n"),
            L{"Hans \x1b\x45" + M});
  // Entries trimmed and case-insensitive; a placeholder without a blank takes
  // DEFAULT as it stands then; later changes of DEFAULT do not reach it.
  EXPECT_EQ(Lines("schrift\n  default #15\n\tort\nDEFAULT #18\nplz\n  myname #1 #2\nENDSCHRIFT\n"
                  "UMSCHLAG L\nMYNAME\nPLZ ORT\nENDUMSCHLAG\n"),
            (L{"\x01\x02Selbst", "\x12" "1010 \x0fWien"}));
  // DEFAULT alone applies to no placeholder.
  EXPECT_EQ(Lines("SCHRIFT\nDEFAULT #27\nENDSCHRIFT\nUMSCHLAG L\nNAME\nENDUMSCHLAG\n"), L{M});
  // A code section after a layout does not touch it, only later ones.
  auto layouts = Read("UMSCHLAG Erst\nNAME\nENDUMSCHLAG\nSCHRIFT\nNAME #27\nENDSCHRIFT\n"
                      "UMSCHLAG Dann\nNAME\nENDUMSCHLAG\n");
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[0].lines, L{M});
  EXPECT_EQ(layouts[1].lines, L{"\x1b" + M});
  // A code section left open at the end of the file changes nothing before it.
  EXPECT_EQ(Lines("SCHRIFT\nNAME #7\nENDSCHRIFT\nUMSCHLAG A\nNAME\nENDUMSCHLAG\nSCHRIFT\nNAME x\n").at(0), "\x07" + M);
}

TEST(EnvelopeLayouts, PrinterCodeNotation) {
  struct Case {
    std::string text, codes;
  } cases[] = {
      {"#27 #69", "\x1b\x45"},
      {"#27#69", "\x1b\x45"},
      {"#0", std::string(1, '\0')},
      {"#300", ","},          // modulo 256
      {"#x #27 # #", "\x1b"}, // a "#" without a number is skipped
      {"##5 12 #6a", "\x05\x06"},
      {"", ""},
      {"#1 #2 #3 #4 #5 #6 #7 #8 #9 #10 #11 #12", "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a"},
  };
  for (const Case& c : cases) EXPECT_EQ(exports::PrinterCodes(c.text), c.codes) << c.text;
}

TEST(EnvelopeLayouts, SectionsNamesAndLimits) {
  // Names: the rest after the first blank, trimmed, at most 50 characters.
  auto layouts = Read("Kommentar\numschlag   DIN lang  \nENDUMSCHLAG\nUMSCHLAG\nENDUMSCHLAG\n"
                      "UMSCHLAGC5 " + std::string(60, 'n') + "\nendumschlag\n");
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts[0].name, "DIN lang");
  EXPECT_EQ(layouts[1].name, "");
  EXPECT_EQ(layouts[2].name, std::string(50, 'n'));
  // An empty layout prints the form feed alone.
  EXPECT_TRUE(layouts[0].lines.empty());
  EXPECT_EQ(exports::EnvelopeJob(layouts[0]), "\f\r\n");
  // The layout end anywhere in a line, in any case; the file end ends it too.
  EXPECT_EQ(Lines("UMSCHLAG A\nNAME\n  -- EndUmschlag --\nNAME\n"), L{M});
  EXPECT_EQ(Lines("UMSCHLAG A\nNAME\nORT"), (L{M, "Wien"}));
  // UMSCHLAG must start in column 1.
  EXPECT_TRUE(Read(" UMSCHLAG A\nNAME\nENDUMSCHLAG\n").empty());
  EXPECT_TRUE(Read("").empty());

  // Ten layouts are kept, fifty lines each; the rest is read past.
  std::string file;
  for (int i = 1; i <= 12; ++i) {
    file += "UMSCHLAG L" + std::to_string(i) + "\n";
    for (int k = 1; k <= 55; ++k) file += "Zeile " + std::to_string(k) + "\n";
    file += "ENDUMSCHLAG\n";
  }
  layouts = Read(file);
  ASSERT_EQ(layouts.size(), 10u);
  EXPECT_EQ(layouts[9].name, "L10");
  EXPECT_EQ(layouts[9].lines.size(), 50u);
  EXPECT_EQ(layouts[9].lines.back(), "Zeile 50");

  // Lines longer than 255 characters are cut, before and after replacement.
  auto lines = Lines("UMSCHLAG A\n" + std::string(300, 'x') + "\r\nNAME" + std::string(252, '.') + "\nENDUMSCHLAG\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], M + std::string(249, '.'));
}

TEST(EnvelopeLayouts, BytesInAnyPieces) {
  const std::string file = "SCHRIFT\r\nNAME #27\r\nENDSCHRIFT\r\nUMSCHLAG Brief\r\nVORNAME NAME\r\nORT\r\nENDUMSCHLAG\r\n";
  auto whole = Read(file);
  for (size_t piece : {1u, 2u, 7u}) {
    exports::EnvelopeReader reader(kOwn, kCurrent);
    for (size_t i = 0; i < file.size(); i += piece) reader.Feed(std::string_view(file).substr(i, piece));
    auto layouts = reader.Finish();
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].name, whole[0].name);
    EXPECT_EQ(layouts[0].lines, whole[0].lines);
  }
  EXPECT_EQ(exports::EnvelopeJob(whole[0]), "Hans \x1b" + M + "\r\nWien\r\n\f\r\n");
}

}  // namespace
