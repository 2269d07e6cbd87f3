// An address record as a vCard and a vCard as an address record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "card/vcard_reader.h"
#include "store/address_record.h"

namespace card {

// What the configuration contributes: the labels of the user fields and the
// group names (code page 850, [1]..[9]).
struct Labels {
  std::string user1 = "User1";
  std::string user2 = "User2";
  std::array<std::string, 10> groups{};
};
Labels DefaultLabels();

enum class Version { V3, V4 };

// The X- property name of a user field label: "X-" and the label's letters
// and digits in upper case (umlauts spelt out); "X-PELK-USERn" when nothing is left.
std::string XName(std::string_view labelCp850, int n);

// The whole vCard (BEGIN to END, CR LF lines), UTF-8.
std::string RecordToVCard(const store::AddressRecord& r, std::string_view uid, Version v, const Labels& labels);

// Geboren as BDAY: "YYYY-MM-DD" (3.0) or "YYYYMMDD" / "--MMDD" (4.0); "" when
// there is no date or no year in 3.0.
std::string BirthdayValue(std::string_view geboren, Version v);
// A BDAY value as Geboren ("dd.mm.yyyy" or "dd.mm." without year); "" if unreadable.
std::string GeborenFromBday(std::string_view value);

struct Mapped {
  store::AddressRecord record;
  std::string uid;           // "" if the card has none
  bool hasName = false;      // a card without any name has no place in the list
  int cut = 0;               // fields cut to their capacity
  int replaced = 0;          // characters outside code page 850
  int skipped = 0;           // properties without a place in the record
};

// The card as a record. Kennung, MemoDatei stay zero.
Mapped CardToRecord(const Card& c, const Labels& labels);

// The same for many cards: what the labels give is worked out once, and the
// buffers are reused from card to card.
struct CardMapper {
  explicit CardMapper(const Labels& labels);
  // Overwrites every member of m.
  void Map(const Card& c, Mapped& m);

  std::string x1, x2;                   // X- names of the user fields
  std::array<std::string, 10> groupKeys;  // search forms of the group names
  std::string text, cp850;              // an unescaped value, its code page 850 form
  std::vector<std::string_view> parts;  // pieces of a structured value
};

}  // namespace card
