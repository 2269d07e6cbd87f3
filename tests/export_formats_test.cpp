// The plain-text outputs byte for byte: the delimited list, the address
// file, the printed address and the printed list, and NoUmlaut.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "export/address_file.h"
#include "export/no_umlaut.h"
#include "export/printer_list.h"
#include "export/text_export.h"
#include "export_records.h"
#include "platform/cp850.h"

namespace {

using namespace platform::literals;
using exporttest::Fields;

// kFull fills every field except Telefon2, TelefonK2 and TelefonK3, so one record shows both
// filled and empty fields in each format; Name and TelefonK1 go through the _cp literal, which is
// why the expected strings below spell them with the bytes "M\x81ller" and "B\x81ro".
const Fields kFull = {.Name = std::string("Müller"_cp),
                      .Vorname = "Hans",
                      .Strasse = "Hauptstr. 1",
                      .PLZ = "10115",
                      .Ort = "Berlin",
                      .Land = "D",
                      .Telefon1 = "030 123",
                      .Telefon2 = "",
                      .Telefon3 = "0171 9",
                      .TelefonK1 = std::string("Büro"_cp),
                      .TelefonK2 = "",
                      .TelefonK3 = "",
                      .Fax = "030 124",
                      .Geboren = "01.02.1960",
                      .User1 = "u1",
                      .User2 = "u2",
                      .User0 = "Notiz",
                      .eMail = "hans@example.org"};

// Each test starts from the default configuration with a fresh empty AddressList, and TearDown
// puts back the configuration saved in SetUp, so a test that turns on DRUCKERNOUMLAUT cannot
// change the output of a later test.
class ExportFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = core::TheConfig();
    // The exports read TheConfig directly, so the defaults must be in place before any of them
    // runs.
    core::TheConfig() = core::DefaultConfig();
    list = std::make_unique<store::AddressList>();
  }
  void TearDown() override { core::TheConfig() = saved; }
  core::Config saved;
  std::unique_ptr<store::AddressList> list;
};

TEST_F(ExportFormats, DelimitedTextWithDefaultSeparators) {
  exporttest::FillList(*list, {kFull, {.Name = "Zorn"}});
  const core::Config& cfg = core::TheConfig();
  // These asserts pin the default separators, so a changed default fails here rather than as a
  // long byte mismatch below.
  ASSERT_EQ(cfg.ASCIIFELDTRENNUNG, "\xFA");
  ASSERT_EQ(cfg.ASCIISATZTRENNUNG, "\r");
  std::string f = "\xFA";
  // Fields are written in the order Name, Vorname, Strasse, Land, PLZ, Ort, Telefon1, TelefonK1,
  // Telefon2, TelefonK2, Telefon3, TelefonK3, Fax, Geboren, eMail, User0, User1, User2: eighteen
  // fields joined by seventeen field separators, and every record, the last one included, ends
  // with the record separator; "Zorn" has only Name, hence seventeen separators after it.
  std::string expected = std::string("M\x81ller") + f + "Hans" + f + "Hauptstr. 1" + f + "D" + f + "10115" + f +
                         "Berlin" + f + "030 123" + f + "B\x81ro" + f + "" + f + "" + f + "0171 9" + f + "" + f +
                         "030 124" + f + "01.02.1960" + f + "hans@example.org" + f + "Notiz" + f + "u1" + f + "u2" +
                         "\r" + "Zorn" + std::string(17, '\xFA') + "\r";
  EXPECT_EQ(exports::DelimitedText(*list, cfg.ASCIIFELDTRENNUNG, cfg.ASCIISATZTRENNUNG), expected);
}

TEST_F(ExportFormats, DelimitedTextWithOtherSeparatorsAndUmlautsKept) {
  // The flag is set only to show that it has no effect here: "\x99l" below keeps its byte.
  core::TheConfig().DRUCKERNOUMLAUT = true;  // the text export ignores it
  exporttest::FillList(*list, {{.Name = std::string("Öl"_cp), .Ort = "a;b"}});
  // Ort is the sixth field; its ";" is written as it stands, neither quoted nor escaped, so it
  // cannot be told apart from a separator.
  EXPECT_EQ(exports::DelimitedText(*list, ";", "\r\n"), "\x99l;;;;;a;b;;;;;;;;;;;;\r\n");
  // With empty separators the fields simply run together.
  EXPECT_EQ(exports::DelimitedText(*list, "", ""), "\x99la;b");
  // Several characters per separator are written whole.
  EXPECT_EQ(exports::DelimitedText(*list, "<>", "||"), "\x99l<><><><><>a;b<><><><><><><><><><><><>||");
}

// A record is exported when Gruppen AND the filter, read as a signed 32-bit number, is above zero;
// kAllGroups exports everything, even D with no group. Trace for E (0x80000001): filter 3 gives 1,
// exported; filter 0x80000000 gives 0x80000000, negative, left out; filter 0x80000001 gives
// 0x80000001, negative too, so only A and C remain.
TEST_F(ExportFormats, GroupFilterAsSignedNumber) {
  exporttest::FillList(*list, {{.Name = "A", .Gruppen = 1},
                               {.Name = "B", .Gruppen = 2},
                               {.Name = "C", .Gruppen = 3},
                               {.Name = "D", .Gruppen = 0},
                               {.Name = "E", .Gruppen = 0x80000001u}});
  struct Case {
    uint32_t filter;
    std::string names;
  } cases[] = {
      {store::kAllGroups, "ABCDE"},
      {1, "ACE"},
      {2, "BC"},
      {3, "ABCE"},
      {4, ""},
      // The highest bit makes the AND negative: not exported.
      {0x80000000u, ""},
      {0x80000001u, "AC"},
      {0x200 | 1, "ACE"},  // not exactly 512: the bits count
  };
  for (const Case& c : cases) {
    list->GroupFilter = c.filter;
    std::string expected;
    // Only Name is filled and the field separator is empty, so each exported record is its name
    // followed by the record separator "|".
    for (char n : c.names) expected += std::string(1, n) + "|";
    EXPECT_EQ(exports::DelimitedText(*list, "", "|"), expected) << std::hex << c.filter;
  }
}

// The address file: "Name Vorname", street, "Land-PLZ Ort", a Fon line with "#n:number" and the
// label in brackets for each filled phone, each followed by a blank, then Fax, birthday, eMail,
// User0, User1 and User2, every line ended by CRLF.
TEST_F(ExportFormats, AddressFileLines) {
  EXPECT_EQ(exports::AddressFileText(exporttest::Record(kFull)),
            "M\x81ller Hans\r\n"
            "Hauptstr. 1\r\n"
            "D-10115 Berlin\r\n"
            "Fon: #1:030 123 (B\x81ro) #3:0171 9 \r\n"
            "Fax: 030 124\r\n"
            "01.02.1960\r\n"
            "hans@example.org\r\n"
            "Notiz\r\n"
            "u1\r\n"
            "u2\r\n");
  // Every line is still written for a nearly empty record: empty Land and PLZ leave "- ", a label
  // without its number adds nothing to the Fon line, and the last five lines are empty.
  EXPECT_EQ(exports::AddressFileText(exporttest::Record({.Name = "X", .TelefonK2 = "nur Notiz"})),
            "X \r\n\r\n- \r\nFon: \r\nFax: \r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ExportFormats, PrintedAddress) {
  // The printed address starts with the printer init string and two empty lines, indents each line
  // by five blanks, leaves the phone labels out, and puts Notiz before the eMail, unlike the
  // address file.
  EXPECT_EQ(exports::PrintedAddressText(exporttest::Record(kFull), "\x1b@"),
            "\x1b@\r\n\r\n"
            "     M\x81ller Hans\r\n"
            "     Hauptstr. 1\r\n"
            "     D - 10115 Berlin\r\n"
            "     #1:030 123 #3:0171 9\r\n"
            "     FAX : 030 124\r\n"
            "     01.02.1960\r\n"
            "     Notiz\r\n"
            "     hans@example.org\r\n"
            "     u1\r\n"
            "     u2\r\n");
  core::TheConfig().DRUCKERNOUMLAUT = true;
  std::string text = exports::PrintedAddressText(exporttest::Record(kFull), "");
  // Twenty-one characters are two CRLFs (4), five blanks and "Mueller Hans" (12): the empty init
  // string adds nothing, and with DRUCKERNOUMLAUT set the name is spelled out.
  EXPECT_EQ(text.substr(0, 21), "\r\n\r\n     Mueller Hans");
}

TEST(NoUmlaut, SpellsOutUmlautsWhenAskedTo) {
  // The seven umlauts and ß become two-letter forms; other bytes, such as the é here, pass through
  // unchanged.
  EXPECT_EQ(exports::ReplaceUmlauts("äöüÄÖÜß-é"_cp), "aeoeueAeOeUess-\x82");
  EXPECT_EQ(exports::ReplaceUmlauts(""), "");
  // Cut at 255 characters.
  std::string many(200, '\x84');
  // 200 characters each grow to two, giving 400, cut to 255: 127 whole "ae" pairs and then the 'a'
  // of the 128th, hence the last character.
  std::string out = exports::ReplaceUmlauts(many);
  EXPECT_EQ(out.size(), 255u);
  EXPECT_EQ(out.substr(0, 4), "aeae");
  EXPECT_EQ(out.back(), 'a');

  // This test has no fixture, so it saves and restores the configuration itself; NoUmlaut replaces
  // umlauts only while DRUCKERNOUMLAUT is set.
  core::Config saved = core::TheConfig();
  core::TheConfig().DRUCKERNOUMLAUT = false;
  EXPECT_EQ(exports::NoUmlaut("Grüße"_cp), std::string("Grüße"_cp));
  core::TheConfig().DRUCKERNOUMLAUT = true;
  EXPECT_EQ(exports::NoUmlaut("Grüße"_cp), "Gruesse");
  core::TheConfig() = saved;
}

// The printed list --------------------------------------------------------

const std::string kDate = "06.12.2001 09:05:07";

// Builds the page header the printed list is expected to write: the page number is padded to two
// columns, so page 2 reads "Seite:  2", and numbers from 10 on take both columns.
std::string Header(int page) {
  std::string p = page < 10 ? " " + std::to_string(page) : std::to_string(page);
  return "\r\n\r\n    Adressliste vom 06.12.2001 09:05:07" + std::string(27, ' ') + "Seite: " + p + "\r\n\r\r\n";
}

// Builds the three lines expected for the address at position index made by FillNumbered, printed
// as entry n: the number right-aligned in four columns after a blank, name and first name, then an
// address line and a phone line holding only the six-blank indent.
std::string Numbered(int n, int index) {
  char line[64];
  std::snprintf(line, sizeof line, " %4d A%04d V\r\n", n, index);
  return std::string(line) + "      \r\n      \r\n";
}

TEST_F(ExportFormats, PrintedListEntries) {
  exporttest::FillList(*list, {kFull,
                               {.Name = "Ohne", .Vorname = "Land", .PLZ = "12345", .Ort = "Ort"},
                               {.Name = "Nur", .Vorname = "Ort", .Strasse = "Weg 2", .Ort = "Hier"},
                               {.Name = "Tel", .Telefon2 = "22", .Telefon3 = "33", .TelefonK3 = "x"}});
  // Each address takes three lines: number, name, first name and "*birthday" when set; "Land - PLZ
  // Ort, Strasse", where an empty Land drops "Land - " and an empty street drops ", Strasse"; then
  // the phones, shown by their label in place of "#n" where one is set, and "Fax:"; the printer
  // string "#" comes before the first header and a form feed ends the list.
  std::string expected = "#" + Header(1) +
                         " " "   1 M\x81ller Hans *01.02.1960\r\n"
                         "      D - 10115 Berlin, Hauptstr. 1\r\n"
                         "      B\x81ro:030 123 #3:0171 9 Fax:030 124 \r\n"
                         "    2 Ohne Land\r\n"
                         "      12345 Ort\r\n"
                         "      \r\n"
                         "    3 Nur Ort\r\n"
                         "      Hier, Weg 2\r\n"
                         "      \r\n"
                         "    4 Tel \r\n"
                         "      \r\n"
                         "      #2:22 x:33 \r\n"
                         "\f";
  // 21 is the number of addresses per page.
  EXPECT_EQ(exports::PrintedListText(*list, "#", 21, kDate, {}), expected);

  core::TheConfig().DRUCKERNOUMLAUT = true;
  std::string replaced = exports::PrintedListText(*list, "", 21, kDate, {});
  // The umlaut replacement applies to the printed list, to the phone labels as well as to the
  // names.
  EXPECT_NE(replaced.find("   1 Mueller Hans *01.02.1960\r\n"), std::string::npos);
  EXPECT_NE(replaced.find("      Buero:030 123 "), std::string::npos);
}

TEST_F(ExportFormats, PrintedListPagesCountPrintedAddressesOnly) {
  exporttest::FillNumbered(*list, 45);
  // Every third address out of the selection.
  for (int i = 3; i <= 45; i += 3) store::SetGruppen(list->Slot(i), 2);
  for (int i = 1; i <= 45; ++i)
    if (i % 3 != 0) store::SetGruppen(list->Slot(i), 1);
  list->GroupFilter = 1;
  std::string expected = Header(1);
  int n = 0, page = 1;
  for (int i = 1; i <= 45; ++i) {
    if (i % 3 == 0) continue;
    expected += Numbered(++n, i);
    // After every 21st printed entry a form feed and the next header follow.
    if (n % 21 == 0) expected += "\f" + Header(++page);
  }
  expected += "\f";
  ASSERT_EQ(n, 30);
  EXPECT_EQ(exports::PrintedListText(*list, "", 21, kDate, {}), expected);
  // The 21st printed entry is address 31: ten groups of three give 20 printed entries up to
  // address 30, then 31; the page break therefore lies between A0031 and A0032.
  EXPECT_NE(expected.find("   21 A0031 V\r\n      \r\n      \r\n\f" + Header(2) + "   22 A0032 V"), std::string::npos);
}

TEST_F(ExportFormats, PrintedListExactlyFullPageAndOtherPageSizes) {
  exporttest::FillNumbered(*list, 21);
  std::string expected = Header(1);
  for (int i = 1; i <= 21; ++i) expected += Numbered(i, i);
  // A page that is exactly full still triggers the next header, so page 2 stays empty before the
  // closing form feed.
  expected += "\f" + Header(2) + "\f";
  EXPECT_EQ(exports::PrintedListText(*list, "", 21, kDate, {}), expected);

  exporttest::FillNumbered(*list, 2);
  EXPECT_EQ(exports::PrintedListText(*list, "", 1, kDate, {}),
            Header(1) + Numbered(1, 1) + "\f" + Header(2) + Numbered(2, 2) + "\f" + Header(3) + "\f");
  // A page size below 1 would divide by zero: the default of 21 stands in.
  EXPECT_EQ(exports::PrintedListText(*list, "", 0, kDate, {}), Header(1) + Numbered(1, 1) + Numbered(2, 2) + "\f");
}

TEST_F(ExportFormats, PrintedListStopsAfterTheCurrentAddress) {
  exporttest::FillNumbered(*list, 10);
  int asked = 0;
  // The stop is asked before each address; on the fourth question it says stop.
  std::string text = exports::PrintedListText(*list, "", 21, kDate, [&] { return ++asked >= 4; });
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(text, Header(1) + Numbered(1, 1) + Numbered(2, 2) + Numbered(3, 3) + "\f");
  // Stopped before the first: header and the closing form feed.
  EXPECT_EQ(exports::PrintedListText(*list, "", 21, kDate, [] { return true; }), Header(1) + "\f");
}

}  // namespace
