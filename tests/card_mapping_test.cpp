// Address record <-> vCard: what each field becomes and what comes back.
#include <gtest/gtest.h>

#include <cstring>

#include "card/mapping.h"
#include "card/vcard_reader.h"
#include "card_fixture.h"

namespace {

using cardtest::Fields;
using cardtest::Record;

// Writing and reading both use these labels, so property names and categories can round-trip.
// Group labels are indexed from 1: groups 0x5 in kFull sets bits 0 and 2 and comes out as Familie
// and Büro.
card::Labels Labels() {
  card::Labels l = card::DefaultLabels();
  l.user1 = cardtest::Cp("Geburtsname");
  l.user2 = cardtest::Cp("Kürzel");
  l.groups[1] = "Familie";
  l.groups[3] = cardtest::Cp("Büro");
  return l;
}

// Reading must give one card and no bad lines; at(0) throws rather than reading past an empty
// result.
card::Mapped RoundTrip(const store::AddressRecord& r, card::Version v) {
  const std::string text = card::RecordToVCard(r, "uid-1", v, Labels());
  const auto read = card::ReadVCards(text);
  EXPECT_EQ(read.cards.size(), 1u);
  EXPECT_EQ(read.badLines, 0);
  return card::CardToRecord(read.cards.at(0), Labels());
}

// Compares every byte of the object, padding included, so the mapped record must match byte for
// byte and not only in its visible text.
bool SameBytes(const store::AddressRecord& a, const store::AddressRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Holds what vCard text must escape: the semicolon in the street, a comma in a phone note, and
// comma, semicolon and backslash in user0, plus non-ASCII letters.
const Fields kFull = {.name = "Müller-Lüdenscheidt", .vorname = "Jürgen", .strasse = "Hauptstraße 1; Hof",
                      .plz = "80331", .ort = "München", .land = "D", .tel1 = "089 123456", .tel2 = "0171 999",
                      .tel3 = "089 555", .k1 = "privat", .k2 = "Handy", .k3 = "Büro, 2. Stock", .fax = "089 123457",
                      .geboren = "17.05.1970", .user1 = "Meier", .user2 = "JM",
                      .user0 = "Notiz mit, Komma; und \\ Strich", .email = "j@example.org", .groups = 0x5};

// Each case is written as 3.0 and as 4.0 and must come back byte-identical, with nothing cut,
// skipped or replaced.
TEST(CardMapping, EveryFieldComesBackInBothVersions) {
  const store::AddressRecord cases[] = {
      Record(kFull),
      Record({.name = "Firma GmbH", .tel1 = "0221 1", .k1 = "Zentrale"}),
      Record({.name = "Ödön", .vorname = "Ärger", .ort = "Köln", .land = "A", .geboren = "01.01.2000", .email = "ö@x.de"}),
  };
  for (const auto v : {card::Version::V3, card::Version::V4}) {
    for (const store::AddressRecord& r : cases) {
      const card::Mapped m = RoundTrip(r, v);
      EXPECT_TRUE(m.hasName);
      EXPECT_EQ(m.uid, "uid-1");
      EXPECT_EQ(m.cut, 0);
      EXPECT_EQ(m.skipped, 0);
      EXPECT_EQ(m.replaced, 0);
      EXPECT_TRUE(SameBytes(m.record, r)) << cardtest::Utf8(r.Name.view()) << " as " << int(v);
    }
  }
}

// A birthday without a year is left out of 3.0 and written as --MMDD in 4.0, so only 4.0 brings it
// back.
TEST(CardMapping, BirthdayWithoutYearOnlyIn40) {
  const store::AddressRecord r = Record({.name = "A", .vorname = "B", .geboren = "03.11."});
  EXPECT_EQ(card::RecordToVCard(r, "u", card::Version::V3, Labels()).find("BDAY"), std::string::npos);
  EXPECT_NE(card::RecordToVCard(r, "u", card::Version::V4, Labels()).find("BDAY:--1103\r\n"), std::string::npos);
  EXPECT_EQ(RoundTrip(r, card::Version::V4).record.Geboren.view(), "03.11.");
}

// 3.0 writes YYYY-MM-DD and 4.0 YYYYMMDD. Month 13, non-digits or an empty field give an empty
// value, and the two-digit year 70 becomes 1970.
TEST(CardMapping, BirthdayForms) {
  struct Case {
    const char* geboren;
    const char* v3;
    const char* v4;
  } cases[] = {
      {"17.05.1970", "1970-05-17", "19700517"}, {"03.11.", "", "--1103"}, {"", "", ""},
      {"31.13.1970", "", ""},                   {"ab.cd.efgh", "", ""},   {"03.11.70", "1970-11-03", "19701103"},
  };
  // A two-digit year of this century that has not come yet belongs to the last one.
  EXPECT_EQ(card::BirthdayValue("01.01.99", card::Version::V3), "1999-01-01");
  EXPECT_EQ(card::BirthdayValue("01.01.00", card::Version::V3), "2000-01-01");
  for (const Case& c : cases) {
    EXPECT_EQ(card::BirthdayValue(c.geboren, card::Version::V3), c.v3) << c.geboren;
    EXPECT_EQ(card::BirthdayValue(c.geboren, card::Version::V4), c.v4) << c.geboren;
  }
  // Reading accepts both date forms, --MMDD and --MM-DD, and a date followed by a time after T,
  // which is dropped. Words, month 13 and empty input give an empty field.
  const std::pair<const char*, const char*> back[] = {
      {"1970-05-17", "17.05.1970"}, {"19700517", "17.05.1970"}, {"--1103", "03.11."}, {"--11-03", "03.11."},
      {"1970-05-17T00:00:00Z", "17.05.1970"}, {"May 17", ""}, {"1970-13-01", ""}, {"", ""},
  };
  for (const auto& [value, geboren] : back) EXPECT_EQ(card::GeborenFromBday(value), geboren) << value;
}

// The TEL type comes from the phone's note. privat in either case gives HOME, Büro and Firma give
// WORK, Handy and mobil give CELL, and anything else, empty included, gives VOICE.
TEST(CardMapping, PhoneTypesFromTheNotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"privat", "TYPE=HOME"}, {"Privat", "TYPE=HOME"}, {"Büro", "TYPE=WORK"}, {"Firma", "TYPE=WORK"},
      {"Handy", "TYPE=CELL"},  {"mobil", "TYPE=CELL"},  {"Oma", "TYPE=VOICE"}, {"", "TYPE=VOICE"},
  };
  for (const auto& [note, type] : cases) {
    const store::AddressRecord r = Record({.name = "A", .tel1 = "1", .k1 = note});
    const std::string text = card::RecordToVCard(r, "u", card::Version::V3, Labels());
    EXPECT_NE(text.find(std::string("TEL;") + type), std::string::npos) << note << "\n" << text;
  }
  const store::AddressRecord fax = Record({.name = "A", .fax = "0211 9"});
  // The fax number becomes its own TEL with a lower-case fax type in 4.0.
  EXPECT_NE(card::RecordToVCard(fax, "u", card::Version::V4, Labels()).find("TEL;TYPE=fax:0211 9\r\n"),
            std::string::npos);
}

// "Geb. Name" becomes X-GEB-NAME and "Kürzel" becomes X-KUERZEL. A label with nothing usable,
// "***" or empty, falls back to X-PELK-USER1 for field 1.
TEST(CardMapping, GroupsAndUserFieldsByTheirConfiguredNames) {
  const std::string text = card::RecordToVCard(Record(kFull), "u", card::Version::V3, Labels());
  EXPECT_NE(text.find("CATEGORIES:Familie,Büro\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("X-GEBURTSNAME:Meier\r\n"), std::string::npos);
  EXPECT_NE(text.find("X-KUERZEL:JM\r\n"), std::string::npos);
  // Comma, semicolon and backslash are escaped with a backslash. In ADR this keeps the street's
  // semicolon from splitting the seven parts.
  EXPECT_NE(text.find("NOTE:Notiz mit\\, Komma\\; und \\\\ Strich\r\n"), std::string::npos);
  EXPECT_NE(text.find("ADR;TYPE=HOME:;;Hauptstraße 1\\; Hof;München;;80331;D\r\n"), std::string::npos);
  const std::pair<std::string, std::string> names[] = {
      {"User1", "X-USER1"}, {"Geb. Name", "X-GEB-NAME"}, {"***", "X-PELK-USER1"}, {"", "X-PELK-USER1"}};
  for (const auto& [label, x] : names) EXPECT_EQ(card::XName(cardtest::Cp(label), 1), x);
}

// Wraps the body in a 3.0 card, so each case lists only its properties.
card::Mapped FromText(const std::string& body) {
  const auto r = card::ReadVCards("BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n");
  EXPECT_EQ(r.cards.size(), 1u);
  return card::CardToRecord(r.cards.at(0), Labels());
}

// The family name is cut to 30 characters, counted once in cut. The given and additional names are
// joined with a blank. The three typed phones take the three phone slots, with notes from their
// types. Österreich becomes A, the NOTE line break becomes a blank, and the dash, Ł and ź become
// -, L and z, while ó stays.
TEST(CardMapping, ImportCutsCountsAndSkips) {
  const card::Mapped m = FromText(
      "N:Ein-sehr-langer-Familienname-der-nicht-passt;Anna;Maria;;\r\n"
      "TEL;TYPE=HOME:1\r\nTEL;TYPE=WORK:2\r\nTEL;TYPE=CELL:3\r\nTEL:4\r\n"
      "EMAIL:a@b.c\r\nEMAIL:second@b.c\r\n"
      "URL:http://x\r\nORG:Firma\r\nCATEGORIES:Familie,Unbekannt\r\n"
      "ADR;TYPE=HOME:;;Weg 1;Wien;;1010;Österreich\r\nADR;TYPE=WORK:;;Amt;Wien;;;\r\n"
      "NOTE:Zeile 1\\nZeile 2 – Łódź\r\n");
  EXPECT_EQ(m.record.Name.view(), "Ein-sehr-langer-Familienname-d");
  EXPECT_EQ(m.record.Vorname.view(), "Anna Maria");
  EXPECT_EQ(m.cut, 1);
  // TEL:4, the second EMAIL, URL, ORG beside a name, the unknown category, the second ADR.
  EXPECT_EQ(m.skipped, 6);
  EXPECT_EQ(m.replaced, 3);  // – Ł ź
  EXPECT_EQ(m.record.TelefonK1.view(), "privat");
  EXPECT_EQ(m.record.TelefonK2.view(), cardtest::Cp("Büro"));
  EXPECT_EQ(m.record.TelefonK3.view(), "Handy");
  EXPECT_EQ(m.record.Land.view(), "A");
  EXPECT_EQ(m.record.User0.view(), cardtest::Cp("Zeile 1 Zeile 2 - Lódz"));
  EXPECT_EQ(store::GetGruppen(m.record), 1u);
}

// In 4.0 a phone may be a tel: URI. The scheme is stripped in either case, cell gives the note
// Handy, and fax goes to the fax field.
TEST(CardMapping, TelephoneUrisOf40) {
  const card::Mapped m = FromText(
      "N:A;B;;;\r\nTEL;TYPE=cell;VALUE=uri:tel:0160 1\r\nTEL;TYPE=fax;VALUE=uri:TEL:030 2\r\n");
  EXPECT_EQ(m.record.Telefon1.view(), "0160 1");
  EXPECT_EQ(m.record.TelefonK1.view(), "Handy");
  EXPECT_EQ(m.record.Fax.view(), "030 2");
}

// Without N, FN is split at its last blank into given and family names, and a single word is the
// family name. Otherwise ORG's first part stands in; with none of these, hasName stays false.
TEST(CardMapping, NamesFromFnOrOrgWhenNIsMissing) {
  struct Case {
    std::string body;
    std::string name, vorname;
    bool hasName;
  } cases[] = {
      {"FN:Hans Peter Meier\r\n", "Meier", "Hans Peter", true},
      {"FN:Cher\r\n", "Cher", "", true},
      {"ORG:Stadtwerke;Abteilung\r\n", "Stadtwerke", "", true},
      {"EMAIL:nobody@example.org\r\n", "", "", false},
  };
  for (const Case& c : cases) {
    const card::Mapped m = FromText(c.body);
    EXPECT_EQ(m.record.Name.view(), c.name) << c.body;
    EXPECT_EQ(m.record.Vorname.view(), c.vorname) << c.body;
    EXPECT_EQ(m.hasName, c.hasName) << c.body;
  }
}

// One CardMapper and one Mapped are reused for every card, and each result is compared with a
// fresh CardToRecord. A field, counter or uid left over from an earlier card shows up as a
// difference.
TEST(CardMapping, AMapperUsedForManyCardsCarriesNothingOver) {
  // A full card, then sparse ones: each must come out as if mapped alone.
  const std::string bodies[] = {
      "UID:u-full\r\nN:Ein-sehr-langer-Familienname-der-nicht-passt;Anna;Maria;;\r\n"
      "TEL;TYPE=HOME:1\r\nTEL;TYPE=WORK:2\r\nTEL;TYPE=fax:9\r\nEMAIL:a@b.c\r\nBDAY:1970-05-17\r\n"
      "NOTE:Notiz – Łódź\r\nX-GEBURTSNAME:Alt\r\nCATEGORIES:Familie,Unbekannt\r\n"
      "ADR;TYPE=HOME:;Hof;Weg 1;Wien;;1010;Österreich\r\n",
      "FN:Cher\r\n",
      "EMAIL:nobody@example.org\r\n",
      "N:Kurz;;;;\r\nTEL:5\r\n",
  };
  const card::Labels labels = Labels();
  card::CardMapper mapper(labels);
  card::Mapped reused;
  for (const std::string& body : bodies) {
    const auto r = card::ReadVCards("BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n");
    ASSERT_EQ(r.cards.size(), 1u);
    mapper.Map(r.cards[0], reused);
    const card::Mapped alone = card::CardToRecord(r.cards[0], labels);
    EXPECT_TRUE(SameBytes(reused.record, alone.record)) << body;
    EXPECT_EQ(reused.uid, alone.uid) << body;
    EXPECT_EQ(reused.hasName, alone.hasName) << body;
    EXPECT_EQ(reused.cut, alone.cut) << body;
    EXPECT_EQ(reused.replaced, alone.replaced) << body;
    EXPECT_EQ(reused.skipped, alone.skipped) << body;
  }
  // And the last one is what it says, not a left-over of the first.
  EXPECT_EQ(reused.uid, "");
  EXPECT_EQ(reused.record.Name.view(), "Kurz");
  EXPECT_TRUE(reused.record.Fax.empty());
  EXPECT_EQ(reused.record.Telefon1.view(), "5");
  EXPECT_TRUE(reused.record.Telefon2.empty());
  EXPECT_EQ(reused.cut + reused.replaced + reused.skipped, 0);
}

}  // namespace
