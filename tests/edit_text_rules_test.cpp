// The text rules of the edit form: word capitalisation, birthday parsing and
// the change test.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "edit/birthday.h"
#include "edit/capitalize.h"
#include "edit/same_address.h"
#include "platform/cp850.h"
#include "store/address_record.h"

namespace {

using namespace platform::literals;

TEST(CapitalizeWords, Table) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"van der berg", "Van Der Berg"},
      {std::string("müller-lüdenscheidt"_cp), std::string("Müller-Lüdenscheidt"_cp)},
      {"de la cruz", "De La Cruz"},
      {"x", "x"},                          // one letter stays
      {"ab c", "Ab c"},                    // a last word of one letter stays
      {"1a", "1a"},                        // second character a digit
      {"a1 bc", "a1 Bc"},
      {std::string("aß"_cp), std::string("aß"_cp)},  // ß is no letter of the class
      {std::string("äpfel öl über"_cp), std::string("Äpfel Öl Über"_cp)},
      {"o'neil", "o'neil"},                // the apostrophe is no letter either
      {"a-b", "A-b"},                      // the hyphen counts as a letter
      {"McDONALD", "McDONALD"},            // nothing is lowered
      {"hans  peter", "Hans  Peter"},
      {"  hans", "  Hans"},
      {"", ""},
      {"   ", "   "},
      {std::string("éclair"_cp), std::string("éclair"_cp)},  // accented letters stay
      {"-ab", "-Ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(edit::CapitalizeWords(c.in), c.out) << c.in;
}

TEST(ParseBirthday, Table) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  const auto bad = std::nullopt;
  const Case cases[] = {
      {"29.02.2001", bad},
      {"29.02.2000", "29.02.2000"},
      {"7.3.1985", "07.03.1985"},
      {"7.3.85", "07.03.2085"},  // two digits: this century
      {"7.3", "07.03.2001"},     // no year: this year
      {"29.2", bad},             // 2001 is no leap year
      {"29.2.00", "29.02.2000"},
      {"7/3/1985", bad},
      {"  1. 2. 70 ", "01.02.2070"},
      {"31.02.2001", bad},
      {"31.04.2001", bad},
      {"31.12.1899", "31.12.1899"},  // before 1900 is a fine birthday
      {"1.1.100", "01.01.0100"},
      {"0.1.2000", bad},
      {"1.0.2000", bad},
      {"1.13.2000", bad},
      {"12345.1.2000", bad},  // at most four digits
      {"1.1.20001", bad},
      {"0001.0001.2000", "01.01.2000"},
      {"1.1.", bad},
      {"1..2000", bad},
      {".1.2000", bad},
      {"1 .1.2000", bad},
      {"1.1.2000x", bad},
      {"1.1.2000 .", bad},
      {"1.1.2000   ", "01.01.2000"},
      {"-1.1.2000", bad},
      {"x", bad},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(edit::ParseBirthday(c.in, 2001), c.out) << '"' << c.in << '"';
  // The century follows the current year.
  EXPECT_EQ(edit::ParseBirthday("7.3.85", 1999), "07.03.1985");
  EXPECT_EQ(edit::ParseBirthday("7.3", 2026), "07.03.2026");
}

TEST(SameAddressText, EveryTextFieldCountsAndNothingElse) {
  using store::AddressRecord;
  const std::function<void(AddressRecord&)> textChanges[] = {
      [](AddressRecord& r) { r.Name.assign_clean("x"); },
      [](AddressRecord& r) { r.Vorname.assign_clean("x"); },
      [](AddressRecord& r) { r.Strasse.assign_clean("x"); },
      [](AddressRecord& r) { r.Land.assign_clean("x"); },
      [](AddressRecord& r) { r.PLZ.assign_clean("x"); },
      [](AddressRecord& r) { r.Ort.assign_clean("x"); },
      [](AddressRecord& r) { r.Telefon1.assign_clean("x"); },
      [](AddressRecord& r) { r.TelefonK1.assign_clean("x"); },
      [](AddressRecord& r) { r.Telefon2.assign_clean("x"); },
      [](AddressRecord& r) { r.TelefonK2.assign_clean("x"); },
      [](AddressRecord& r) { r.Telefon3.assign_clean("x"); },
      [](AddressRecord& r) { r.TelefonK3.assign_clean("x"); },
      [](AddressRecord& r) { r.Fax.assign_clean("x"); },
      [](AddressRecord& r) { r.Geboren.assign_clean("x"); },
      [](AddressRecord& r) { r.eMail.assign_clean("x"); },
      [](AddressRecord& r) { r.User0.assign_clean("x"); },
      [](AddressRecord& r) { r.User1.assign_clean("x"); },
      [](AddressRecord& r) { r.User2.assign_clean("x"); },
      [](AddressRecord& r) { r.Name.assign_clean("meier"); },  // case counts
  };
  AddressRecord base;
  base.Name.assign_clean("Meier");
  for (size_t i = 0; i < std::size(textChanges); ++i) {
    AddressRecord other = base;
    textChanges[i](other);
    EXPECT_FALSE(edit::SameAddressText(base, other)) << i;
  }
  AddressRecord other = base;
  other.Kennung = 0x0B;
  other.MemoDatei.assign_clean("MEIER.TXT");
  store::SetGruppen(other, 0x1FF);
  EXPECT_TRUE(edit::SameAddressText(base, other));
  // Bytes behind the text do not count.
  other = base;
  other.Name.data[10] = 'Z';
  EXPECT_TRUE(edit::SameAddressText(base, other));
}

}  // namespace
