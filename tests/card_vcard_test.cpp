// The vCard reader and writer: folding, escaping, the three versions' line forms.
#include <gtest/gtest.h>

#include <string>

#include "card/text.h"
#include "card/vcard_reader.h"
#include "card/vcard_writer.h"

namespace {

using card::ReadVCards;

// Splits the text at CR LF. A tail without CR LF fails the check and is dropped.
std::vector<std::string> PhysicalLines(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < s.size()) {
    const size_t end = s.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    out.push_back(s.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

TEST(CardWriter, FoldsAt75OctetsWithoutSplittingCharacters) {
  const std::string cases[] = {
      std::string(200, 'a'),
      [] { std::string s; for (int i = 0; i < 90; ++i) s += "ü"; return s; }(),
      [] { std::string s; for (int i = 0; i < 50; ++i) s += "x\xF0\x9F\x98\x80"; return s; }(),  // 4-byte characters
      "short",
  };
  for (const std::string& value : cases) {
    std::string out;
    card::AppendLine(out, "NOTE", value);
    const std::vector<std::string> lines = PhysicalLines(out);
    ASSERT_FALSE(lines.empty());
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The 75-octet limit includes the leading space of each continuation line.
      EXPECT_LE(lines[i].size(), 75u) << value;
      EXPECT_TRUE(card::IsUtf8(lines[i])) << "line " << i << " splits a character";
      if (i > 0) {
        // Continuation lines start with one space, which unfolding removes. Joining the lines that
        // way must rebuild "NOTE:" followed by the value.
        ASSERT_EQ(lines[i][0], ' ');
        joined += lines[i].substr(1);
      } else {
        joined += lines[i];
      }
    }
    EXPECT_EQ(joined, "NOTE:" + value);
    // And the reader unfolds it to the same value.
    const auto r = ReadVCards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
    ASSERT_EQ(r.cards.size(), 1u);
    ASSERT_EQ(r.cards[0].props.size(), 1u);
    EXPECT_EQ(r.cards[0].props[0].value, value);
  }
}

TEST(CardWriter, EscapingRoundTrips) {
  // A literal backslash followed by n must come back unchanged and not as a newline. The empty
  // string must survive too.
  const std::string cases[] = {"plain", "a,b;c", "back\\slash", "two\nlines", "\\n is not a newline", ";;,,\\\\", ""};
  for (const std::string& s : cases) {
    const std::string escaped = card::EscapeText(s);
    // Escaping removes every raw newline, so a value stays on one content line.
    EXPECT_EQ(escaped.find('\n'), std::string::npos);
    EXPECT_EQ(card::Unescape(escaped), s);
    // A structured value keeps its components apart.
    const auto parts = card::SplitStructured(card::Structured({s, "x", s}));
    ASSERT_EQ(parts.size(), 3u) << s;
    EXPECT_EQ(parts[0], s);
    EXPECT_EQ(parts[2], s);
  }
}

TEST(CardReader, Version21QuotedPrintableAndLatin1) {
  const std::string text =
      "BEGIN:VCARD\r\n"
      "VERSION:2.1\r\n"
      "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCr=\r\n"
      "gen\r\n"
      "TEL;HOME;VOICE:089 1\r\n"
      "NOTE;CHARSET=ISO-8859-1:Gr\xFC\xDF" "e\r\n"
      "END:VCARD\r\n";
  const auto r = ReadVCards(text);
  ASSERT_EQ(r.cards.size(), 1u);
  const card::Card& c = r.cards[0];
  EXPECT_EQ(c.version, "2.1");
  // The card is flagged because it held text that is not UTF-8.
  EXPECT_TRUE(c.wrongEncoding);
  ASSERT_EQ(c.props.size(), 3u);
  EXPECT_EQ(c.props[0].value, "Müller;Jürgen");
  // In 2.1 the bare parameters HOME and VOICE count as TYPE values, and HasType ignores case.
  EXPECT_TRUE(card::HasType(c.props[1], "home"));
  EXPECT_TRUE(card::HasType(c.props[1], "VOICE"));
  EXPECT_FALSE(card::HasType(c.props[1], "work"));
  EXPECT_EQ(c.props[2].value, "Grüße");
}

// A byte-order mark, bare LF line ends, a group prefix, quoted parameter values with commas and a
// colon, and a line that is no content line.
TEST(CardReader, LineFormsOfTheWild) {
  const std::string text =
      "\xEF\xBB\xBF"
      "BEGIN:VCARD\n"
      "VERSION:4.0\n"
      "item1.EMAIL;TYPE=\"home,pref\":a@b.c\n"
      "TEL;VALUE=uri;TYPE=\"voice,cell\";X-LABEL=\"a:b\":tel:+49-1\n"
      "this is no content line\n"
      "END:VCARD\n";
  const auto r = ReadVCards(text);
  ASSERT_EQ(r.cards.size(), 1u);
  // The line without a colon is counted and skipped; the card is still read.
  EXPECT_EQ(r.badLines, 1);
  EXPECT_FALSE(r.truncated);
  const card::Card& c = r.cards[0];
  ASSERT_EQ(c.props.size(), 2u);
  EXPECT_EQ(c.props[0].name, "EMAIL");
  EXPECT_TRUE(card::HasType(c.props[0], "pref"));
  // The value starts at the first colon outside quotes. That keeps "tel:+49-1" whole, and X-LABEL
  // keeps its own colon.
  EXPECT_EQ(c.props[1].value, "tel:+49-1");
  EXPECT_TRUE(card::HasType(c.props[1], "cell"));
  EXPECT_EQ(card::ParamValue(c.props[1], "X-LABEL"), "a:b");
}

TEST(CardReader, TruncatedFileKeepsTheWholeCardsAndSaysSo) {
  const std::string whole = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n";
  const std::string cases[] = {
      whole + "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:B",            // cut in a line
      whole + "BEGIN:VCARD\r\nFN:B\r\nBEGIN:VCARD\r\nFN:C\r\nEND:VCARD\r\n",  // END missing in the middle
  };
  for (const std::string& text : cases) {
    const auto r = ReadVCards(text);
    EXPECT_TRUE(r.truncated) << text;
    // The whole card before the damage is kept in either case.
    ASSERT_GE(r.cards.size(), 1u);
    EXPECT_EQ(r.cards[0].props[0].value, "A");
  }
  EXPECT_FALSE(ReadVCards(whole).truncated);
}

// Values the reader had to build itself must stay valid after the result is moved.
TEST(CardReader, WhatItMadeStaysValidWhenTheResultMoves) {
  // Text the reader has to make itself: upper-cased names, unfolded lines
  // (long enough to need several blocks), quoted-printable, Latin-1.
  std::string longValue;
  // 3000 pieces with escaped commas make a NOTE of tens of kilobytes.
  for (int i = 0; i < 3000; ++i) longValue += "Zeile " + std::to_string(i) + " \\, ";
  std::string folded;
  card::AppendLine(folded, "NOTE", longValue);
  struct Case {
    std::string line;   // content line as written
    std::string name;   // name as read
    std::string value;  // value as read
    std::string type;   // a TYPE it must carry, "" if none
  } cases[] = {
      {"tel;type=home:089 1\r\n", "TEL", "089 1", "home"},
      {"item2.x-Geburtsname;x-Pelk-Note=\"a;b\":Meier\r\n", "X-GEBURTSNAME", "Meier", ""},
      {"NOTE;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe=\r\n aus M=C3=BCnchen\r\n", "NOTE", "Grüße aus München", ""},
      {"FN:Fran\xE7ois\r\n", "FN", "François", ""},
      {folded, "NOTE", longValue, ""},
  };
  std::string text;
  // The same card 40 times.
  for (int k = 0; k < 40; ++k) {
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    for (const Case& c : cases) text += c.line;
    text += "END:VCARD\r\n";
  }
  card::ReadResult first = ReadVCards(std::move(text));
  // Moved a second time; every check below reads through the moved object.
  card::ReadResult r = std::move(first);
  ASSERT_EQ(r.cards.size(), 40u);
  EXPECT_EQ(r.badLines, 0);
  for (const card::Card& c : r.cards) {
    ASSERT_EQ(c.props.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(c.props[i].name, cases[i].name);
      EXPECT_EQ(c.props[i].value, cases[i].value) << cases[i].line.substr(0, 60);
      if (!cases[i].type.empty()) {
        EXPECT_TRUE(card::HasType(c.props[i], cases[i].type));
      }
    }
    EXPECT_EQ(card::ParamValue(c.props[1], "X-PELK-NOTE"), "a;b");
    // The Latin-1 FN line sets wrongEncoding on every card.
    EXPECT_TRUE(c.wrongEncoding);
  }
}

TEST(CardText, Cp850ConversionCountsWhatIsReplaced) {
  struct Case {
    std::string utf8;
    std::string cp850;
    int replaced;
  } cases[] = {
      {"Müller", "M\x81ller", 0},
      {"Łukasz", "Lukasz", 1},
      {"Dvořák", "Dvor\xA0k", 1},
      {"„quoted“ – text", "\"quoted\" - text", 3},
      {"日本", "??", 2},
      {std::string("caf\xE9"), "caf\x82", 1},  // Latin-1 byte, not UTF-8
  };
  for (const Case& c : cases) {
    int replaced = 0;
    EXPECT_EQ(card::Cp850FromUtf8Counted(c.utf8, &replaced), c.cp850) << c.utf8;
    EXPECT_EQ(replaced, c.replaced) << c.utf8;
  }
}

// An umlaut, its two-letter spelling and the plain vowel all fold to the same key.
TEST(CardText, SearchFoldingMakesUmlautSpellingsMeet) {
  const std::pair<std::string, std::string> same[] = {
      {"M\x81ller", "mueller"}, {"M\x81ller", "MULLER"}, {"Stra\xE1" "e", "strasse"}, {"K\x94ln", "koeln"},
      {"Jos\x82", "jose"},
  };
  for (const auto& [a, b] : same) EXPECT_EQ(card::FoldForSearch(a), card::FoldForSearch(b)) << b;
  // Folding must still keep different names apart.
  EXPECT_NE(card::FoldForSearch("Mahler"), card::FoldForSearch("M\x81ller"));
}

// Umlauts become the plain vowel, and ae, oe and ue collapse the same way (Koeln to koln, AEBI to
// abi). Sharp s becomes "ss" and case is lowered. Control characters and unmapped bytes pass
// through unchanged, and the empty text stays empty.
TEST(CardText, SearchFormsOfSingleTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"M\x81ller", "muller"},       {"STRA\xE1" "E", "strasse"}, {"K\x99LN", "koln"},
      {"Koeln", "koln"},             {"AEBI", "abi"},             {"Egon", "egon"},
      {"Jos\x82 \x8E\x9A", "jose au"}, {"\xE1\xE1", "ssss"},         {"", ""},
      {"a\tb\x01", "a\tb\x01"},       {"\xFF\xB0", "\xFF\xB0"},
  };
  for (const auto& [cp850, folded] : cases) EXPECT_EQ(card::FoldForSearch(cp850), folded) << cp850;
}

}  // namespace
