// CallerID, CapiTel and FaxWorks files byte for byte; the GMX address book
// read back by Python's csv module.
#include <gtest/gtest.h>

#include "export/gmx_csv.h"
#include "export/phonebook_files.h"
#include "export_consumer_util.h"
#include "tel/country_prefix.h"

namespace {

using consumertest::Cp;
using exporttest::Fields;

// The prefix cases: a local number, one beginning with "0", "#" and one
// character before the digits, an empty Land, a country with and one without
// an entry in the prefix file, a fax with and without area code, an address
// without any number, an address without Vorname.
std::vector<Fields> PrefixCases() {
  // Expected results from the books below: for Alpha (Land D), "123 45" gets the area code and
  // becomes "022112345"; "0171/55-66" starts with 0 and keeps only its digits; "#9 0815" becomes
  // "02210815". Bäcker has no Land and gets the area code like a German address. Dupont's France
  // has no entry in the prefix file, so "1234" stays as it is.
  std::vector<Fields> v(6);
  v[0].Name = "Alpha";  // no Vorname: no trailing blank
  v[0].Land = "D";
  v[0].Telefon1 = "123 45";
  v[0].TelefonK1 = "Privat";
  v[0].Telefon2 = "0171/55-66";
  v[0].Telefon3 = "#9 0815";
  v[0].Fax = "555";
  v[1].Name = Cp("Bäcker");
  v[1].Vorname = "Bea";
  v[1].Telefon1 = "0 89/12-34";
  v[1].TelefonK1 = Cp("Büro");
  v[1].Fax = "(089) 999";
  v[2].Name = "Chuchi";
  v[2].Vorname = "Carla";
  v[2].Land = "CH";
  v[2].Telefon1 = "+41 (44) 123";
  v[2].Telefon3 = "044 77";
  v[2].Fax = "12";
  v[3].Name = "Dupont";
  v[3].Land = "F";
  v[3].Telefon2 = "1234";
  v[4].Name = "Empty";
  v[4].Vorname = "Eve";
  v[4].Land = "D";
  v[4].Strasse = "has no numbers";
  v[5].Name = "Fax";
  v[5].Vorname = "Only";
  v[5].Fax = "0 30 / 1";
  return v;
}

// Every book built with these settings writes numbers in front of which the area code 0221 is put
// for local numbers and the fax; only the CallerID book adds "P"; the country prefix is read from
// the given file text, and the lambda holds its own copy of that text.
exports::PhoneBookSettings Settings(const std::string& prefixFile) {
  exports::PhoneBookSettings s;
  s.exportPrefix = "P";
  s.areaCode = "0221";
  s.countryPrefix = [prefixFile](std::string_view land) { return tel::LookupCountryPrefixIn(prefixFile, land); };
  return s;
}

// Comments, a longer code that must not match, blanks around the prefix,
// and a later line for the same code that must not win.
const std::string kPrefixFile = "; country prefixes\r\n;CH 9999\r\nCHE 0099\r\nCH  0041 \r\nCH 0042\r\n";

TEST(PhoneBooks, CallerIdByteForByte) {
  auto list = consumertest::MakeList(PrefixCases());
  EXPECT_EQ(exports::CallerIdBook(*list, Settings(kPrefixFile)),
            Cp("P;?\?\?/analog\r\n"
               "P022112345;Alpha (Privat)\r\n"
               "P01715566;Alpha\r\n"
               "P02210815;Alpha\r\n"
               "P0221555;Alpha (FAX)\r\n"
               "P0891234;Bäcker Bea (Büro)\r\n"
               "P089999;Bäcker Bea (FAX)\r\n"
               "P00414144123;Chuchi Carla\r\n"
               "P004104477;Chuchi Carla\r\n"
               "P022112;Chuchi Carla (FAX)\r\n"
               "P1234;Dupont\r\n"
               "P0301;Fax Only (FAX)\r\n"));
}

TEST(PhoneBooks, CapiTelByteForByte) {
  auto list = consumertest::MakeList(PrefixCases());
  // The same numbers and names as in the CallerID book, but without the "P" and the header, each
  // line ending with the fixed "|*|*|*|*|1|*".
  EXPECT_EQ(exports::CapiTelBook(*list, Settings(kPrefixFile)),
            Cp("022112345|Alpha (Privat)|*|*|*|*|1|*\r\n"
               "01715566|Alpha|*|*|*|*|1|*\r\n"
               "02210815|Alpha|*|*|*|*|1|*\r\n"
               "0221555|Alpha (FAX)|*|*|*|*|1|*\r\n"
               "0891234|Bäcker Bea (Büro)|*|*|*|*|1|*\r\n"
               "089999|Bäcker Bea (FAX)|*|*|*|*|1|*\r\n"
               "00414144123|Chuchi Carla|*|*|*|*|1|*\r\n"
               "004104477|Chuchi Carla|*|*|*|*|1|*\r\n"
               "022112|Chuchi Carla (FAX)|*|*|*|*|1|*\r\n"
               "1234|Dupont|*|*|*|*|1|*\r\n"
               "0301|Fax Only (FAX)|*|*|*|*|1|*\r\n"));
}

TEST(PhoneBooks, WithoutPrefixFileForeignNumbersGetNoPrefix) {
  auto list = consumertest::MakeList(PrefixCases());
  const std::string book = exports::CapiTelBook(*list, Settings(""));
  // Without a prefix file, foreign numbers keep only their digits: "+41 (44) 123" becomes
  // "4144123", and "044 77" becomes "04477".
  EXPECT_NE(book.find("\r\n4144123|Chuchi Carla|"), std::string::npos) << book;
  EXPECT_NE(book.find("\r\n04477|Chuchi Carla|"), std::string::npos) << book;
  // The area code still goes in front of German local numbers and the fax.
  EXPECT_EQ(book.substr(0, 10), "022112345|");
  EXPECT_NE(book.find("\r\n022112|Chuchi Carla (FAX)|"), std::string::npos) << book;
}

TEST(PhoneBooks, EmptyListGivesOnlyTheCallerIdHeader) {
  auto list = consumertest::MakeList({});
  exports::PhoneBookSettings s;  // empty prefix and area code
  // With no addresses, only CallerID writes anything, its header, here with an empty prefix.
  EXPECT_EQ(exports::CallerIdBook(*list, s), ";?\?\?/analog\r\n");
  EXPECT_EQ(exports::CapiTelBook(*list, s), "");
  EXPECT_EQ(exports::FaxWorksBook(*list), "");
}

TEST(PhoneBooks, FaxWorksByteForByte) {
  auto list = consumertest::MakeList(PrefixCases());
  // Only addresses with a fax appear, as "Name,,Fax,,Vorname,Telefon1" with the numbers exactly as
  // typed, so Dupont and Empty are missing and Alpha's empty Vorname leaves two commas side by
  // side.
  EXPECT_EQ(exports::FaxWorksBook(*list), Cp("Alpha,,555,,,123 45\r\n"
                                             "Bäcker,,(089) 999,,Bea,0 89/12-34\r\n"
                                             "Chuchi,,12,,Carla,+41 (44) 123\r\n"
                                             "Fax,,0 30 / 1,,Only,\r\n"));
}

// ---------------------------------------------------------------- GMX

std::vector<Fields> GmxCases() {
  // The first address puts quotes in Vorname, a comma in Strasse and umlauts in several fields;
  // the second has a lone quote as Name and two adjacent quotes inside Vorname.
  Fields a;
  a.Name = Cp("Müller-Lüdenscheidt");
  a.Vorname = Cp("Jörg \"Jo\"");
  a.Strasse = Cp("Große Str. 1, Hinterhaus");
  a.Ort = Cp("Köln");
  a.PLZ = "50667";
  a.Land = "D";
  a.Telefon1 = "0221 1";
  a.Telefon2 = "0221 2";
  a.Fax = "0221 3";
  a.eMail = "jo@example.org";
  a.Geboren = "01.02.1970";
  Fields b;
  b.Name = "\"";  // a lone quote
  b.Vorname = "a\"\"b";
  return {a, b};
}

TEST(Gmx, RowsByteForByte) {
  auto list = consumertest::MakeList(GmxCases());
  // Every field is quoted, with inner quotes doubled; Telefon2 fills "Telefon geschäftlich" and
  // Telefon1 "Telefon privat", and Pager stays empty.
  EXPECT_EQ(exports::GmxCsv(*list),
            Cp("\"Vorname\",\"Nachname\",\"Straße privat\",\"Ort privat\",\"Postleitzahl privat\",\"Staat privat\","
               "\"Telefon geschäftlich\",\"Telefon privat\",\"Pager\",\"Fax privat\",\"E-Mail-Adresse\","
               "\"Geburtstag\"\r\n"
               "\"Jörg \"\"Jo\"\"\",\"Müller-Lüdenscheidt\",\"Große Str. 1, Hinterhaus\",\"Köln\",\"50667\",\"D\","
               "\"0221 2\",\"0221 1\",\"\",\"0221 3\",\"jo@example.org\",\"01.02.1970\"\r\n"
               "\"a\"\"\"\"b\",\"\"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

TEST(Gmx, PythonCsvReadsEveryFieldIntact) {
  PELK_REQUIRE_CONSUMER(consumertest::Found(std::string(consumertest::kPython) + " -c 'import csv'"), "python3");
  consumertest::ScratchDir dir("gmx");
  auto list = consumertest::MakeList(GmxCases());
  consumertest::WriteFile(dir.path() + "gmx.csv", exports::GmxCsv(*list));
  // The script reads the file as cp850 with newline='' as the csv module expects, and prints each
  // row's field count before its fields.
  consumertest::WriteFile(dir.path() + "read.py", R"(
import csv, sys
with open(sys.argv[1], encoding='cp850', newline='') as f:
    for row in csv.reader(f):
        print(len(row), '|'.join(row))
)");
  // PYTHONIOENCODING=utf-8 makes the printed text match the UTF-8 literals expected below.
  const auto r = consumertest::Run(std::string("PYTHONIOENCODING=utf-8 ") + consumertest::kPython + " " +
                                 consumertest::Quote(dir.path() + "read.py") + " " +
                                 consumertest::Quote(dir.path() + "gmx.csv"));
  ASSERT_EQ(r.status, 0) << r.output;
  // Twelve fields in every row: the doubled quotes, the comma inside quotes and the lone quote all
  // come back as the original field values.
  EXPECT_EQ(r.output,
            "12 Vorname|Nachname|Straße privat|Ort privat|Postleitzahl privat|Staat privat|Telefon geschäftlich|"
            "Telefon privat|Pager|Fax privat|E-Mail-Adresse|Geburtstag\n"
            "12 Jörg \"Jo\"|Müller-Lüdenscheidt|Große Str. 1, Hinterhaus|Köln|50667|D|0221 2|0221 1||0221 3|"
            "jo@example.org|01.02.1970\n"
            "12 a\"\"b|\"||||||||||\n");
}

}  // namespace
