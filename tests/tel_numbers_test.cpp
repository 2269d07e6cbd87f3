// Telephone numbers reduced to digits, the country-prefix file and the test
// of the keys 1-3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/program_dir.h"
#include "store/address_list.h"
#include "tel/country_prefix.h"
#include "tel/phone_number.h"

namespace {

TEST(NormalizeNumber, KeepsDigitsOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"+49 (0)30 / 123-45 67", "490301234567"},
      {"030/12 34 56", "030123456"},
      {"#12345", "2345"},  // "#" and the character after it go first
      {"#a0171-555", "0171555"},
      {"#", ""},
      {"#9", ""},
      {"", ""},
      {"abc", ""},
      {"0", "0"},
      // Only the first 30 characters of a stored number count.
      {std::string(29, '-') + "12", "1"},
      {std::string(30, '7'), std::string(30, '7')},
  };
  for (const Case& c : cases) EXPECT_EQ(tel::NormalizeNumber(c.in), c.out) << c.in;
}

TEST(CallerDigits, AtMostFifteenDigits) {
  EXPECT_EQ(tel::CallerDigits("030 / 123 45-67"), "0301234567");
  EXPECT_EQ(tel::CallerDigits("#1 0301234"), "10301234");  // no "#" rule here
  EXPECT_EQ(tel::CallerDigits("1234567890 1234567890"), "123456789012345");
  EXPECT_EQ(tel::CallerDigits("none"), "");
}

struct PrefixCase {
  const char* file;
  const char* code;
  const char* prefix;
};

TEST(LookupCountryPrefix, ReadsTheFirstMatchingEntry) {
  const PrefixCase cases[] = {
      {"CH 0041\r\nA 0043\r\n", "CH", "0041 "},
      {"CH 0041\r\nA 0043\r\n", "A", "0043 "},
      {"CH 0041\r\nA 0043\r\n", "D", ""},
      // The key is the code and a blank: CHE is not CH, CH is not CHE.
      {"CHE 0041\r\n", "CH", ""},
      {"CH 0041\r\n", "CHE", ""},
      // The comparison is case-sensitive.
      {"ch 0041\r\n", "CH", ""},
      // Comments: ";" first, also with the code behind it; empty lines.
      {";CH 0099\r\n\r\nCH 0041\r\n", "CH", "0041 "},
      {"; CH 0099\r\n", "CH", ""},
      // Blanks and control characters around the line and the prefix go.
      {"  \tCH    0041  \r\n", "CH", "0041 "},
      // The first matching line wins.
      {"CH 0041\nCH 0099\n", "CH", "0041 "},
      // Lines end in LF alone, or not at all at the end of the file.
      {"A 0043\nCH 0041", "CH", "0041 "},
      // Only 20 characters of a line are read; the rest is skipped.
      {"CH 00410000000000000009999\nA 0043\n", "CH", "0041000000"},
      {"CH                  0041\n", "CH", ""},
      // The result is cut to 10 characters with its blank.
      {"CH 123456789\n", "CH", "123456789 "},
      {"CH 1234567890\n", "CH", "1234567890"},
      // A code with nothing after it is trimmed to the code alone: no key.
      {"CH \n", "CH", ""},
      {"", "CH", ""},
      // An empty code never matches (lines are trimmed, no key " " stays).
      {" 0041\n", "", ""},
  };
  for (const PrefixCase& c : cases)
    EXPECT_EQ(tel::LookupCountryPrefixIn(c.file, c.code), c.prefix) << "file: " << c.file << " code: " << c.code;
}

class PrefixFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/pelk-tel-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = std::string(templ) + "/";
    platform::SetProgramDir(dir);
  }
  void TearDown() override {
    platform::SetProgramDir("");
    std::filesystem::remove_all(dir);
  }
  void WriteFile(const std::string& bytes) { std::ofstream(dir + "VORWAHL.PLK", std::ios::binary) << bytes; }
  std::string dir;
};

TEST_F(PrefixFileTest, ReadsVorwahlInTheProgramDirectory) {
  WriteFile("; Vorwahlen\r\nCH 0041\r\nA 0043\r\n");
  EXPECT_EQ(tel::LookupCountryPrefix("A"), "0043 ");
  EXPECT_EQ(tel::LookupCountryPrefix("CH"), "0041 ");
  EXPECT_EQ(tel::LookupCountryPrefix("F"), "");
}

TEST_F(PrefixFileTest, LongFileReadInPieces) {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += "X" + std::to_string(i) + " 00" + std::to_string(i % 100) + "\r\n";
  bytes += "CH 0041\r\n";
  WriteFile(bytes);
  EXPECT_EQ(tel::LookupCountryPrefix("CH"), "0041 ");
  EXPECT_EQ(tel::LookupCountryPrefix("X4321"), "0021 ");
}

TEST_F(PrefixFileTest, MissingOrUnreadableFileGivesNoPrefix) {
  EXPECT_EQ(tel::LookupCountryPrefix("CH"), "");
  std::filesystem::create_directory(dir + "VORWAHL.PLK");
  EXPECT_EQ(tel::LookupCountryPrefix("CH"), "");
}

TEST(TestTelephone, TellsWhetherTheCurrentAddressHasTheNumber) {
  auto list = std::make_unique<store::AddressList>();
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  list->Slots[1] = std::make_unique<store::AddressRecord>();
  list->Slot(1).Telefon2.set("030 1");
  list->AddressCount = 1;
  list->CurrentIndex = 1;
  EXPECT_FALSE(tel::TestTelephone(*list, 1));
  EXPECT_TRUE(tel::TestTelephone(*list, 2));
  EXPECT_FALSE(tel::TestTelephone(*list, 3));
  EXPECT_FALSE(tel::TestTelephone(*list, 4));
  list->CurrentIndex = 0;
  EXPECT_FALSE(tel::TestTelephone(*list, 2));
}

}  // namespace
