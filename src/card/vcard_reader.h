// Reads vCard 2.1, 3.0 and 4.0 text into cards of properties. Survives any
// bytes: what is not a content line is counted and passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace card {

struct Param {
  std::string name;                 // upper case; "TYPE" for the bare 2.1 form
  std::vector<std::string> values;  // as written, quotes removed
};

struct Property {
  std::string name;  // upper case, group prefix removed
  std::vector<Param> params;
  std::string value;  // UTF-8; quoted-printable and other charsets decoded, still escaped
};

struct Card {
  std::string version;  // "2.1", "3.0", "4.0" or as written
  std::vector<Property> props;
  bool wrongEncoding = false;  // bytes that were not UTF-8 (read as Latin-1)
};

struct ReadResult {
  std::vector<Card> cards;
  int badLines = 0;      // lines that are no content line, outside or inside a card
  bool truncated = false;  // a BEGIN:VCARD without its END:VCARD
};

ReadResult ReadVCards(std::string_view bytes);

// Whether the property carries the type (TYPE values, case-insensitive; a
// value list "home,voice" counts as two).
bool HasType(const Property& p, std::string_view type);
// Value of the first parameter of that name, "" if none.
std::string ParamValue(const Property& p, std::string_view name);

// Unescapes \\ \, \; \n \N of a text value.
std::string Unescape(std::string_view raw);
// Splits a structured value at unescaped semicolons, each part unescaped.
std::vector<std::string> SplitStructured(std::string_view raw);
// Splits a list value at unescaped commas, each part unescaped.
std::vector<std::string> SplitList(std::string_view raw);

}  // namespace card
