// The dBase III writer and the two tables, checked byte by byte and read
// back by python3-dbfread and dbview.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "export/dbase_tables.h"
#include "export/dbf_writer.h"
#include "export_consumer_util.h"
#include "platform/clock.h"

namespace {

using consumertest::Cp;
using exporttest::Fields;

// Little-endian: the byte at `at` is the low one, so bytes 0x61 0x02 give 0x0261, which is 609.
uint32_t U16(const std::string& s, size_t at) { return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8; }
// Two little-endian halves, the one at `at` + 2 shifted up by 16 bits.
uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }

// The descriptor of field i: name, type, length, decimals.
struct Descriptor {
  // Read as a C string from the descriptor's start, so it ends at the first zero byte.
  std::string name;
  char type;
  int length;
  int decimals;
};
// The file header takes 32 bytes and each descriptor 32 more, so field 2 starts at 96; the type is
// at offset 11, length at 16, decimals at 17.
Descriptor DescriptorAt(const std::string& file, size_t i) {
  const size_t d = 32 + 32 * i;
  return {std::string(file.c_str() + d), file[d + 11], uint8_t(file[d + 16]), uint8_t(file[d + 17])};
}

// Slot 0 becomes the header and slots 1 to AddressCount the addresses, in order; with no addresses
// the vector stays empty.
exports::ListCopy CopyOf(const store::AddressList& list) {
  exports::ListCopy copy;
  copy.header = list.Slot(0);
  for (int32_t i = 1; i <= list.AddressCount; ++i) copy.addresses.push_back(list.Slot(i));
  return copy;
}

// Fills every text field, several with code page 850 letters, with the e-mail filling all 55
// bytes; group bit 0x01.
Fields Mueller() {
  Fields f;
  f.Name = Cp("Müller");
  f.Vorname = Cp("Jürgen");
  f.Strasse = Cp("Hauptstraße 5");
  f.Land = "D";
  f.PLZ = "12345";
  f.Ort = Cp("Köln");
  f.Telefon1 = "0221/123456";
  f.TelefonK1 = Cp("Büro");
  f.Telefon2 = "0171-987654";
  f.TelefonK2 = "Handy";
  f.Telefon3 = "";
  f.Fax = "0221/123457";
  f.Geboren = "29.02.1980";
  f.eMail = std::string(55, 'e');  // the whole field
  f.User0 = Cp("Notiz mit Ümlaut");
  f.User1 = "eins";
  f.User2 = "zwei";
  f.Gruppen = 0x01;
  return f;
}

// Apostrophe in the name, most fields empty, group bit 0x02, so a filter of 0x02 selects this
// address alone.
Fields Second() {
  Fields f;
  f.Name = "O'Brien";
  f.Vorname = "Sean";
  f.Ort = "Dublin";
  f.Land = "IRL";
  f.Gruppen = 0x02;
  return f;
}

// The fake clock fixes the date the writers put into the header as 6 December 2001; each test gets
// its own scratch directory, removed when the fixture is destroyed.
class DbaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::LocalTime t;
    t.year = 2001;
    t.month = 12;
    t.day = 6;
    platform::SetClock(std::make_unique<platform::FakeClock>(t));
  }
  void TearDown() override { platform::SetClock(nullptr); }

  consumertest::ScratchDir dir_{"dbase"};
};

TEST_F(DbaseTest, PelkDbfLayoutByteForByte) {
  auto list = consumertest::MakeList({Mueller(), Second()});
  exports::DbaseSettings s;
  s.userLabels = {Cp("  büro-notizfeld lang \t"), "User1", "User2"};
  const std::string path = dir_.path() + "Pelk.DBF";
  std::vector<int32_t> progress;
  // The progress callback gets the running number of each written address: 1, then 2.
  ASSERT_EQ(exports::WritePelkDbf(path, CopyOf(*list), s, [&](int32_t i) { progress.push_back(i); }), 0);
  EXPECT_EQ(progress, (std::vector<int32_t>{1, 2}));

  const std::string f = consumertest::ReadFile(path);
  // Header 609 = 32 + 18 descriptors of 32 + the 0x0D byte; record 429 = 1 deletion flag + 428
  // bytes of fields; then one 0x1A byte after the records.
  ASSERT_EQ(f.size(), 609u + 2 * 429 + 1);
  EXPECT_EQ(uint8_t(f[0]), 0x03);
  // The year byte counts from 1900: 2001 - 1900 = 101.
  EXPECT_EQ(uint8_t(f[1]), 101);  // 2001
  EXPECT_EQ(uint8_t(f[2]), 12);
  EXPECT_EQ(uint8_t(f[3]), 6);
  // Record count at offset 4, header length at 8, record length at 10, all little-endian.
  EXPECT_EQ(U32(f, 4), 2u);
  EXPECT_EQ(U16(f, 8), 609u);
  EXPECT_EQ(U16(f, 10), 429u);
  EXPECT_EQ(uint8_t(f[29]), 0x02);  // code page 850
  // Apart from the code page byte at 29, the header bytes 12 to 31 are zero.
  for (size_t i = 12; i < 32; ++i)
    if (i != 29) {
      EXPECT_EQ(f[i], 0) << i;
    }

  // The first user label is trimmed of blanks and tab, upper-cased and cut to ten characters,
  // giving "BÜRO-NOTIZ".
  const std::vector<std::pair<std::string, int>> expected = {
      {"NAME", 30},     {"VORNAME", 30},   {"STRASSE", 30},   {"LAND", 3},        {"PLZ", 10},
      {"ORT", 30},      {"TELEFON1", 20},  {"TELNOTIZ1", 15}, {"TELEFON2", 20},   {"TELNOTIZ2", 15},
      {"TELEFON3", 20}, {"TELNOTIZ3", 15}, {"FAX", 20},       {"GEBURTSTAG", 10}, {"EMAIL", 55},
      {Cp("BÜRO-NOTIZ"), 55}, {"USER1", 25}, {"USER2", 25}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const Descriptor d = DescriptorAt(f, i);
    EXPECT_EQ(d.name, expected[i].first) << i;
    EXPECT_EQ(d.type, 'C') << i;
    EXPECT_EQ(d.length, expected[i].second) << i;
    EXPECT_EQ(d.decimals, 0) << i;
    // Bytes 12 to 15 of every descriptor are zero.
    for (size_t b : {12, 13, 14, 15})
      EXPECT_EQ(f[32 + 32 * i + b], 0);
  }
  // 0x0D ends the descriptors at 32 + 18 × 32 = 608; 0x1A is the file's last byte.
  EXPECT_EQ(f[608], 0x0D);
  EXPECT_EQ(f.back(), 0x1A);

  // Record 1: deletion flag, then each field padded with blanks.
  const std::string rec = f.substr(609, 429);
  // Field offsets follow from the lengths: NAME at 1, LAND at 91, GEBURTSTAG at 259, EMAIL at 269,
  // the user fields at 324, 379 and 404.
  EXPECT_EQ(rec[0], ' ');
  // "Müller" is six bytes in code page 850, so 24 blanks fill the 30.
  EXPECT_EQ(rec.substr(1, 30), Cp("Müller") + std::string(24, ' '));
  EXPECT_EQ(rec.substr(91, 3), "D  ");
  EXPECT_EQ(rec.substr(259, 10), "29.02.1980");
  EXPECT_EQ(rec.substr(269, 55), std::string(55, 'e'));
  EXPECT_EQ(rec.substr(324, 55), Cp("Notiz mit Ümlaut") + std::string(39, ' '));
  EXPECT_EQ(rec.substr(379, 25), "eins" + std::string(21, ' '));
  EXPECT_EQ(rec.substr(404, 25), "zwei" + std::string(21, ' '));
  // Record 2: the apostrophe as it is; empty fields are blanks.
  const std::string rec2 = f.substr(609 + 429, 429);
  // The name keeps its apostrophe unchanged, then blanks to 30 bytes.
  EXPECT_EQ(rec2.substr(0, 31), " O'Brien" + std::string(23, ' '));
  // Bytes 188 to 207 span the end of TELEFON2, all of TELNOTIZ2 and the start of TELEFON3, all
  // empty for this address.
  EXPECT_EQ(rec2.substr(188, 20), std::string(20, ' '));
}

// The labels "" and " \x01 " yield no usable name, so those fields are named USER1 and USER2, as
// the expected names show.
TEST_F(DbaseTest, EnglishNamesGroupFilterAndEmptyTable) {
  auto list = consumertest::MakeList({Mueller(), Second()});
  exports::DbaseSettings s;
  s.english = true;
  s.userLabels = {"Note", "", " \x01 "};
  s.groupFilter = 0x02;  // only O'Brien
  const std::string path = dir_.path() + "Pelk.DBF";
  ASSERT_EQ(exports::WritePelkDbf(path, CopyOf(*list), s), 0);
  std::string f = consumertest::ReadFile(path);
  const std::vector<std::string> names = {"NAME",   "FIRSTNAME",  "STREET",   "COUNTRY",    "ZIP",
                                          "CITY",   "PHONE1",     "PHONENOTE1", "PHONE2",   "PHONENOTE2",
                                          "PHONE3", "PHONENOTE3", "FAX",      "BIRTHDAY",   "EMAIL",
                                          "NOTE",   "USER1",      "USER2"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(DescriptorAt(f, i).name, names[i]);
  EXPECT_EQ(U32(f, 4), 1u);
  // 610 = 609 header bytes + the deletion flag, so the name starts there.
  EXPECT_EQ(f.substr(610, 7), "O'Brien");

  // No address in the selection: header, descriptors, 0x0D, 0x1A and a count of 0.
  s.groupFilter = 0x04;
  ASSERT_EQ(exports::WritePelkDbf(path, CopyOf(*list), s), 0);
  f = consumertest::ReadFile(path);
  // 609 header bytes + the 0x1A byte, with no records.
  ASSERT_EQ(f.size(), 610u);
  EXPECT_EQ(U32(f, 4), 0u);
  EXPECT_EQ(f[608], 0x0D);
  EXPECT_EQ(f[609], 0x1A);
}

// The second table has 29 fields, a header of 32 + 29 × 32 + 1 = 961 bytes, a memo field, and a
// memo file written beside it.
TEST_F(DbaseTest, StarOfficeTableHasMemoFlagAndEmptyMemoFile) {
  auto list = consumertest::MakeList({Mueller()});
  const std::string path = dir_.path() + "Adressen.DBF";
  ASSERT_EQ(exports::WriteStarOfficeDbf(path, CopyOf(*list), {}), 0);
  const std::string f = consumertest::ReadFile(path);
  ASSERT_EQ(f.size(), 961u + 1434 + 1);
  EXPECT_EQ(uint8_t(f[0]), 0x83);
  EXPECT_EQ(U16(f, 8), 961u);
  EXPECT_EQ(U16(f, 10), 1434u);
  EXPECT_EQ(uint8_t(f[29]), 0x02);
  EXPECT_EQ(DescriptorAt(f, 0).name, "FIRMA");
  EXPECT_EQ(DescriptorAt(f, 18).name, "NOTIZ");
  EXPECT_EQ(DescriptorAt(f, 18).type, 'M');
  EXPECT_EQ(DescriptorAt(f, 18).length, 10);
  EXPECT_EQ(DescriptorAt(f, 28).name, "TELANDERE");
  const std::string rec = f.substr(961, 1434);
  // FIRMA and ABTEILUNG are 50 bytes each and blank, so VORNAME starts at 101 and NAME at 151.
  EXPECT_EQ(rec.substr(1, 100), std::string(100, ' '));              // FIRMA, ABTEILUNG
  EXPECT_EQ(rec.substr(101, 50), Cp("Jürgen") + std::string(44, ' '));  // VORNAME
  EXPECT_EQ(rec.substr(151, 6), Cp("Müller"));                        // NAME
  EXPECT_EQ(rec.substr(601, 11), "0221/123456");                      // TELPRIV
  // An empty note gives the memo field ten blanks rather than a block number.
  EXPECT_EQ(rec.substr(854, 10), std::string(10, ' '));              // NOTIZ: no block

  const std::string memo = consumertest::ReadFile(dir_.path() + "Adressen.DBT");
  // The memo file is a single 512-byte block holding 1 in its first four bytes and zeros after.
  ASSERT_EQ(memo.size(), 512u);
  EXPECT_EQ(U32(memo, 0), 1u);
  EXPECT_EQ(memo.find_first_not_of('\0', 4), std::string::npos);
}

// DbfCreate adds ".dbf" to the name. A 'D' field is forced to 8 bytes and an 'L' field to 1, so
// the record is 27 bytes: flag + 5 + 8 + 8 + 1 + 4.
TEST_F(DbaseTest, WriterFieldTypesStatusAndNames) {
  exports::DbfTable t;
  exports::DbfDefineField(t, 0, "TEXT", 'C', 5);
  exports::DbfDefineField(t, 1, "NUM", 'N', 8, 2);
  exports::DbfDefineField(t, 2, "DATE", 'D', 3);  // always 8
  exports::DbfDefineField(t, 3, "FLAG", 'L', 9);  // always 1
  exports::DbfDefineField(t, 4, "LONGERNAMEXX", 'C', 4);
  ASSERT_TRUE(exports::DbfCreate(dir_.path() + "plain", t));
  EXPECT_EQ(t.fileName, dir_.path() + "plain.dbf");
  EXPECT_EQ(t.recordLength, 1 + 5 + 8 + 8 + 1 + 4);

  // No record yet: nothing to set.
  exports::DbfSetField(t, "x", "TEXT");
  // Setting a field before any DbfAppendBlank sets the status to kDbfNoCurrentRecord.
  EXPECT_EQ(exports::DbfStatus(t), exports::kDbfNoCurrentRecord);
  exports::DbfAppendBlank(t);
  exports::DbfSetField(t, "x", "NOSUCH");
  EXPECT_EQ(exports::DbfStatus(t), exports::kDbfNoSuchField);
  // Record 1 becomes " abcde    3.1420011206Tab  ": text cut to 5, the number rounded to 2
  // decimals and right-aligned in 8, the date as yyyymmdd, "ja" as T, "ab" padded to 4.
  exports::DbfSetField(t, "abcdefgh", "TEXT");
  exports::DbfSetField(t, " 3.14159", "NUM");
  exports::DbfSetField(t, "06.12.2001", "DATE");
  exports::DbfSetField(t, "ja", "FLAG");
  // The field answers to its cut name; the twelve-letter name was stored as its first ten.
  exports::DbfSetField(t, "ab", "LONGERNAME");
  exports::DbfAppendBlank(t);
  // An empty flag value gives F, and a non-number gives 0.00.
  exports::DbfSetField(t, "", "FLAG");
  exports::DbfSetField(t, "kaputt", "NUM");
  exports::DbfAppendBlank(t);
  // "123456789.00" is 12 characters and cannot fit in 8, so the field gets eight asterisks; the
  // unset flag of this record stays a blank.
  exports::DbfSetField(t, "123456789", "NUM");  // does not fit
  ASSERT_TRUE(exports::DbfClose(t));

  const std::string f = consumertest::ReadFile(dir_.path() + "plain.dbf");
  EXPECT_EQ(DescriptorAt(f, 1).decimals, 2);
  EXPECT_EQ(DescriptorAt(f, 2).length, 8);
  EXPECT_EQ(DescriptorAt(f, 3).length, 1);
  EXPECT_EQ(DescriptorAt(f, 4).name, "LONGERNAME");
  // 32 header bytes + 5 descriptors × 32 + the 0x0D byte = 193.
  const size_t h = 32 * 5 + 33;
  EXPECT_EQ(f.substr(h, 27), " abcde    3.1420011206Tab  ");
  EXPECT_EQ(f.substr(h + 27, 27), "          0.00        F    ");
  EXPECT_EQ(f.substr(h + 54, 27), "      ********             ");
  EXPECT_EQ(f.substr(h + 81), "\x1A");
  EXPECT_EQ(U32(f, 4), 3u);
}

TEST_F(DbaseTest, WriteProtectedTableAndMissingDirectoryAreRefusedAndNothingChanges) {
  const std::string path = dir_.path() + "Pelk.DBF";
  consumertest::WriteFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  auto list = consumertest::MakeList({Mueller()});
  // Root is not stopped by 0444, so the refusal of a write-protected file is only checked for
  // other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(exports::DbfProbe(path), 5);
    EXPECT_EQ(exports::WritePelkDbf(path, CopyOf(*list), {}), 5);
    EXPECT_EQ(consumertest::ReadFile(path), "old");
  }
  const std::string missing = dir_.path() + "no/such/dir/Pelk.DBF";
  // A missing directory gives 2 from both the probe and the writer.
  EXPECT_EQ(exports::DbfProbe(missing), 2);
  EXPECT_EQ(exports::WritePelkDbf(missing, CopyOf(*list), {}), 2);
  // The probe leaves no file behind.
  const std::string fresh = dir_.path() + "Fresh.DBF";
  EXPECT_EQ(exports::DbfProbe(fresh), 0);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_.path())) ++entries;
  // The directory holds only the old Pelk.DBF, so the probe of Fresh.DBF created nothing there.
  EXPECT_EQ(entries, 1u);
}

TEST(DbaseValues, NumbersDatesAndFlags) {
  // Width 20 with 2 decimals; each value is right-aligned, e.g. "-3.5" becomes 15 blanks and
  // "-3.50".
  exports::DbfField number{"N", 'N', 20, 2, 0};
  // A plain decimal number or 0: nothing else a number reader might take.
  const struct {
    const char* text;
    const char* shown;
  } numbers[] = {{"-3.5", "-3.50"},  {" 7 ", "7.00"},      {"+5", "5.00"},  {"++5", "0.00"},
                 {".5", "0.50"},     {"5.", "5.00"},       {"2.5e2", "250.00"}, {"1E-1", "0.10"},
                 {"0.125", "0.12"},  {"0.375", "0.38"},    {"inf", "0.00"}, {"nan", "0.00"},
                 {"12abc", "0.00"},  {"0x10", "0.00"},     {"1,5", "0.00"}, {"\t5", "0.00"},
                 {"1e", "0.00"},     {"-", "0.00"},        {".", "0.00"},   {"", "0.00"},
                 {"1e-999", "0.00"}, {"-1e-999", "0.00"}};
  for (const auto& n : numbers) {
    const std::string shown = n.shown;
    EXPECT_EQ(exports::DbfFieldValue(number, n.text), std::string(20 - shown.size(), ' ') + shown) << n.text;
  }
  // 1e300 cannot fit in 20 places, so the field is all asterisks.
  EXPECT_EQ(exports::DbfFieldValue(number, "1e300"), std::string(20, '*'));
  exports::DbfField wide{"W", 'N', 255, 15, 0};
  // 1e200 takes 201 digits, a point and 15 decimals, 217 characters, padded to 255.
  EXPECT_EQ(exports::DbfFieldValue(wide, "1e200").size(), 255u);  // 201 digits and 15 decimals, padded
  exports::DbfField date{"D", 'D', 8, 0, 0};
  // dd.mm.yyyy becomes yyyymmdd; with no year only "1206" remains, and empty stays empty.
  EXPECT_EQ(exports::DbfFieldValue(date, "06.12.2001"), "20011206");
  EXPECT_EQ(exports::DbfFieldValue(date, "06.12."), "1206");
  EXPECT_EQ(exports::DbfFieldValue(date, ""), "");
  exports::DbfField flag{"L", 'L', 1, 0, 0};
  // Any non-empty text gives T, empty gives F.
  EXPECT_EQ(exports::DbfFieldValue(flag, "x"), "T");
  EXPECT_EQ(exports::DbfFieldValue(flag, ""), "F");
}

TEST(DbaseNames, UserFieldNames) {
  struct Case {
    std::string label;
    std::string name;
  };
  const Case cases[] = {
      {"Notiz", "NOTIZ"},
      {Cp("  Geschäftlich und privat  "), Cp("GESCHÄFTLI")},
      {Cp("\tüber"), Cp("ÜBER")},
      {"a b", "A B"},
      {"   ", "USER1"},
  };
  // Labels are trimmed of blanks and tabs, upper-cased including umlauts and cut to ten
  // characters; a blank label gives "USER" plus the index passed, here 1.
  for (const Case& c : cases) EXPECT_EQ(exports::UserFieldName(c.label, 1), c.name) << c.label;
}

// ---------------------------------------------------------------- real readers

bool HaveDbfread() { return consumertest::Found(std::string(consumertest::kPython) + " -c 'import dbfread'"); }
bool HaveDbview() { return consumertest::Found("command -v dbview"); }

// dbfread prints: the field names, the record count, then every record with
// its values separated by '|'; text decoded by the language driver byte.
const char* kDbfreadScript = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
print(','.join(t.field_names))
recs = list(t)
print(len(recs), t.header.numrecords, t.encoding)
for r in recs:
    print('|'.join('' if v is None else str(v) for v in r.values()))
)";

class DbaseReaders : public DbaseTest {
 protected:
  // The script is written into the scratch directory and run with the system Python;
  // PYTHONIOENCODING makes the decoded umlauts print as UTF-8.
  std::string Dbfread(const std::string& file) {
    consumertest::WriteFile(dir_.path() + "read.py", kDbfreadScript);
    const auto r = consumertest::Run(std::string("PYTHONIOENCODING=utf-8 ") + consumertest::kPython + " " + consumertest::Quote(dir_.path() + "read.py") +
                                   " " + consumertest::Quote(file));
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }
};

TEST_F(DbaseReaders, DbfreadReadsBothTablesEmptyAndFull) {
  PELK_REQUIRE_CONSUMER(HaveDbfread(), "python3-dbfread");
  auto list = consumertest::MakeList({Mueller(), Second()});
  exports::DbaseSettings s;
  s.userLabels = {Cp("Büro"), "User1", "User2"};

  const std::string pelk = dir_.path() + "Pelk.DBF";
  ASSERT_EQ(exports::WritePelkDbf(pelk, CopyOf(*list), s), 0);
  // "2 2 cp850" is the records read, the header's count and the encoding taken from byte 29. After
  // "Dublin", 12 separators stand for the 12 empty fields left of the 18.
  EXPECT_EQ(Dbfread(pelk),
            "NAME,VORNAME,STRASSE,LAND,PLZ,ORT,TELEFON1,TELNOTIZ1,TELEFON2,TELNOTIZ2,TELEFON3,TELNOTIZ3,FAX,"
            "GEBURTSTAG,EMAIL,BÜRO,USER1,USER2\n"
            "2 2 cp850\n"
            "Müller|Jürgen|Hauptstraße 5|D|12345|Köln|0221/123456|Büro|0171-987654|Handy|||0221/123457|29.02.1980|" +
                std::string(55, 'e') + "|Notiz mit Ümlaut|eins|zwei\n"
                "O'Brien|Sean||IRL||Dublin" + std::string(12, '|') + "\n");

  const std::string so = dir_.path() + "Adressen.DBF";
  ASSERT_EQ(exports::WriteStarOfficeDbf(so, CopyOf(*list), s), 0);
  const std::string out = Dbfread(so);
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "FIRMA,ABTEILUNG,VORNAME,NAME,STRASSE,LAND,PLZ,ORT,TITEL,POSITION,ANREDE,KUERZEL,BRIEFANRED,TELPRIV,"
            "TELGESCH,FAX,EMAIL,URL,NOTIZ,ALTFELD1,ALTFELD2,ALTFELD3,ALTFELD4,ID,BUNDLAND,TELBUERO,TELFUNK,"
            "TELHANDY,TELANDERE");
  EXPECT_NE(out.find("\n2 2 cp850\n"), std::string::npos) << out;
  // In this table the e-mail field holds 50 bytes, so the 55 e's are cut to 50; 12 separators
  // follow for the empty fields from URL to TELANDERE.
  EXPECT_NE(out.find("\n||Jürgen|Müller|Hauptstraße 5|D|12345|Köln||||||0221/123456|0171-987654|0221/123457|" +
                     std::string(50, 'e') + std::string(12, '|') + "\n"),
            std::string::npos)
      << out;

  // Empty tables, both of them.
  s.groupFilter = 0x100;
  ASSERT_EQ(exports::WritePelkDbf(pelk, CopyOf(*list), s), 0);
  EXPECT_NE(Dbfread(pelk).find("\n0 0 cp850\n"), std::string::npos);
  ASSERT_EQ(exports::WriteStarOfficeDbf(so, CopyOf(*list), s), 0);
  EXPECT_NE(Dbfread(so).find("\n0 0 cp850\n"), std::string::npos);
}

TEST_F(DbaseReaders, DbviewShowsEveryRecord) {
  PELK_REQUIRE_CONSUMER(HaveDbview(), "dbview");
  auto list = consumertest::MakeList({Mueller(), Second()});
  exports::DbaseSettings s;
  s.userLabels = {"Notiz", "User1", "User2"};
  for (bool staroffice : {false, true}) {
    const std::string path = dir_.path() + (staroffice ? "Adressen.DBF" : "Pelk.DBF");
    ASSERT_EQ(staroffice ? exports::WriteStarOfficeDbf(path, CopyOf(*list), s)
                         : exports::WritePelkDbf(path, CopyOf(*list), s),
              0);
    // -b: one record per line, -t: values trimmed, -d: the delimiter.
    const auto r = consumertest::Run("dbview -b -t -d '|' " + consumertest::Quote(path));
    ASSERT_EQ(r.status, 0) << r.output;
    // dbview gives the bytes as they are: code page 850.
    EXPECT_NE(r.output.find(Cp("Müller")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(Cp("Köln")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("O'Brien"), std::string::npos) << r.output;
    size_t lines = 0;
    for (char c : r.output) lines += c == '\n';
    // Two addresses, so two lines.
    EXPECT_EQ(lines, 2u) << r.output;

    const auto info = consumertest::Run("dbview -i -o " + consumertest::Quote(path));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Number of recs: 2\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find(staroffice ? "Header length : 961\n" : "Header length : 609\n"), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find(staroffice ? "Record length : 1434\n" : "Record length : 429\n"), std::string::npos)
        << info.output;
    // -e: the field descriptions, -r: names as written.
    const auto fields = consumertest::Run("dbview -e -o -r " + consumertest::Quote(path));
    ASSERT_EQ(fields.status, 0) << fields.output;
    // The same label "Notiz" gives a 55-byte text field in Pelk.DBF, while in the second table
    // NOTIZ is the 10-byte memo field.
    EXPECT_NE(fields.output.find(staroffice ? "\nNOTIZ     \t  M\t   10\t" : "\nNOTIZ     \t  C\t   55\t"),
              std::string::npos)
        << fields.output;
  }
}

}  // namespace
