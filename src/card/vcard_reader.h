// Reads vCard 2.1, 3.0 and 4.0 text into cards of properties. Survives any
// bytes: what is not a content line is counted and passed over.
//
// Names, parameters and values are views: into the bytes read where they
// could be taken as written, else into text the result keeps (unfolded
// lines, decoded quoted-printable, Latin-1 read as UTF-8, names put in upper
// case). A result read from a view is valid while those bytes are; one read
// from a std::string rvalue keeps the bytes itself.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace card {

// One value of a parameter: "TYPE=home,voice" gives two, each with the name.
struct Param {
  std::string_view name;   // upper case; "TYPE" for the bare 2.1 form
  std::string_view value;  // as written, quotes removed
};

struct Property {
  std::string_view name;  // upper case, group prefix removed
  std::span<const Param> params;
  std::string_view value;  // UTF-8; quoted-printable and other charsets decoded, still escaped
};

struct Card {
  std::string_view version;  // "2.1", "3.0", "4.0" or as written
  std::span<const Property> props;
  bool wrongEncoding = false;  // bytes that were not UTF-8 (read as Latin-1)
};

// Text made while reading, in blocks that never move.
class TextStore {
 public:
  TextStore() = default;
  TextStore(TextStore&& other) noexcept { *this = std::move(other); }
  TextStore& operator=(TextStore&& other) noexcept;
  std::string_view Keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  size_t left_ = 0;
};

struct ReadResult {
  std::vector<Card> cards;
  int badLines = 0;        // lines that are no content line, outside or inside a card
  bool truncated = false;  // a BEGIN:VCARD without its END:VCARD

  // What the views point into. Moving keeps them valid; a copy would not, so
  // there is none.
  std::vector<Property> props;
  std::vector<Param> params;
  TextStore text;
  std::unique_ptr<const std::string> owned;

  ReadResult() = default;
  ReadResult(ReadResult&&) = default;
  ReadResult& operator=(ReadResult&&) = default;
  ReadResult(const ReadResult&) = delete;
  ReadResult& operator=(const ReadResult&) = delete;
};

ReadResult ReadVCards(std::string_view bytes);
ReadResult ReadVCards(std::string&& bytes);
inline ReadResult ReadVCards(const char* bytes) { return ReadVCards(std::string_view(bytes)); }

// Whether the property carries the type (TYPE values, case-insensitive; a
// value list "home,voice" counts as two).
bool HasType(const Property& p, std::string_view type);
// Value of the first parameter of that name, "" if none.
std::string_view ParamValue(const Property& p, std::string_view name);

// Unescapes \\ \, \; \n \N of a text value.
std::string Unescape(std::string_view raw);
// The same into out (emptied first), so that a caller can reuse its buffer.
void UnescapeTo(std::string_view raw, std::string& out);
// Splits a structured value at unescaped semicolons, each part unescaped.
std::vector<std::string> SplitStructured(std::string_view raw);
// Splits a list value at unescaped commas, each part unescaped.
std::vector<std::string> SplitList(std::string_view raw);
// Splits at unescaped separators into parts (cleared first), still escaped.
void SplitEscapedViews(std::string_view raw, char sep, std::vector<std::string_view>& parts);

}  // namespace card
