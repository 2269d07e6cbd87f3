/*
 * Searches the address list for a UTF-8 text and builds mutt's query output. The text is converted
 * to code page 850 and folded once. Each field is folded into one shared buffer and searched for
 * that text, so both sides are compared in folded form. Matching records become tab-separated
 * UTF-8 lines, which are gathered first because the status line that leads them needs the final
 * count.
 */
#include "card/query.h"

#include "card/text.h"
#include "platform/cp850.h"

namespace card {

namespace {

// buffer is the caller's, reused from field to field.
bool Holds(std::string_view field, const std::string& folded, std::string& buffer) {
  // An empty field never matches, even when the folded search text is empty.
  if (field.empty()) return false;
  FoldForSearchTo(field, buffer);
  return buffer.find(folded) != std::string::npos;
}

// Tabs and line ends would break mutt's columns.
std::string Column(std::string_view cp850) {
  std::string u = Utf8FromCp850Text(cp850);
  for (char& c : u)
    if (c == '\t' || c == '\n') c = ' ';
  return u;
}

}  // namespace

std::string QueryAddresses(const store::AddressList& list, std::string_view text, bool english, int* found) {
  const std::string folded = FoldForSearch(Cp850FromUtf8Counted(text, nullptr));
  std::string lines;
  int n = 0;
  std::string buffer;
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    if (r.eMail.empty()) continue;
    if (!Holds(r.Name.view(), folded, buffer) && !Holds(r.Vorname.view(), folded, buffer) &&
        !Holds(r.Ort.view(), folded, buffer) && !Holds(r.eMail.view(), folded, buffer))
      continue;
    std::string name = Column(r.Vorname.view());
    if (!name.empty() && !r.Name.empty()) name += ' ';
    name += Column(r.Name.view());
    lines += Column(r.eMail.view()) + '\t' + name + '\t' + Column(r.Ort.view()) + '\n';
    ++n;
  }
  if (found) *found = n;
  std::string out;
  if (english)
    out = "Pelkcard: " + std::to_string(n) + (n == 1 ? " address" : " addresses") + " found\n";
  else
    out = "Pelkcard: " + std::to_string(n) + (n == 1 ? " Adresse" : " Adressen") + " gefunden\n";
  return out + lines;
}

}  // namespace card
