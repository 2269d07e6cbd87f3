/*
 * Turns text into vCard content-line form. EscapeText escapes one value. Structured escapes each
 * component and joins them with ';'. AppendLine appends head:value, folded into CR LF lines of at
 * most 75 octets.
 */
#include "card/vcard_writer.h"

namespace card {

std::string EscapeText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 8);
  for (char c : utf8) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ',': out += "\\,"; break;
      case ';': out += "\\;"; break;
      case '\n': out += "\\n"; break;
      // A CR is dropped, so a CR LF pair ends up as the single escape \n.
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

std::string Structured(const std::vector<std::string>& utf8Parts) {
  std::string out;
  // An empty vector gives an empty string; an empty part still gets its separator, so {"a", "",
  // "b"} gives a;;b.
  for (size_t i = 0; i < utf8Parts.size(); ++i) {
    if (i > 0) out += ';';
    out += EscapeText(utf8Parts[i]);
  }
  return out;
}

void AppendLine(std::string& out, std::string_view head, std::string_view value) {
  constexpr size_t kMax = 75;
  if (head.size() + 1 + value.size() <= kMax) {
    // Most lines need no folding.
    out += head;
    out += ':';
    out += value;
    out += "\r\n";
    return;
  }
  std::string line;
  line.reserve(head.size() + value.size() + 1);
  line += head;
  line += ':';
  line += value;
  size_t pos = 0;
  bool first = true;
  while (pos < line.size()) {
    // A continuation line starts with a blank, which counts.
    const size_t room = first ? kMax : kMax - 1;
    size_t end = pos + room;
    if (end >= line.size()) {
      end = line.size();
    } else {
      while (end > pos && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    }
    if (!first) out += ' ';
    out.append(line, pos, end - pos);
    out += "\r\n";
    pos = end;
    first = false;
  }
}

}  // namespace card
