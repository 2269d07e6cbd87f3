#include "card/vcard_reader.h"

#include <deque>

#include "card/text.h"

namespace card {

namespace {

// The physical lines, CR LF or LF ended.
std::vector<std::string_view> PhysicalLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool IsQuotedPrintable(std::string_view line) {
  const size_t colon = line.find(':');
  const std::string head = UpperAscii(line.substr(0, colon == std::string_view::npos ? line.size() : colon));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

// Logical lines: folded continuations joined; a quoted-printable value that
// ends in "=" goes on in the next line (the 2.1 soft break). A line that was
// not folded stays a view of bytes; joined ones live in store (a deque, so
// that the views stay valid as it grows).
std::vector<std::string_view> LogicalLines(std::string_view bytes, std::deque<std::string>& store) {
  std::vector<std::string_view> out;
  const std::vector<std::string_view> lines = PhysicalLines(bytes);
  out.reserve(lines.size());
  bool qpOpen = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    auto continues = [&](size_t k, bool qp) {
      return k < lines.size() && (qp || (!lines[k].empty() && (lines[k][0] == ' ' || lines[k][0] == '\t')));
    };
    qpOpen = !line.empty() && line.back() == '=' && IsQuotedPrintable(line);
    if (!continues(i + 1, qpOpen)) {
      out.push_back(line);
      continue;
    }
    std::string joined(line);
    while (continues(i + 1, qpOpen)) {
      const std::string_view next = lines[++i];
      if (qpOpen) {
        joined.pop_back();  // the soft break's "="
        joined += next;
      } else {
        joined += next.substr(1);
      }
      qpOpen = !joined.empty() && joined.back() == '=' && IsQuotedPrintable(joined);
    }
    store.push_back(std::move(joined));
    out.push_back(store.back());
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '=' && i + 2 < v.size()) {
      const int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += v[i];
  }
  return out;
}

// Splits at the separator outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    else if (s[i] == sep && !quoted) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(s.substr(start));
  return parts;
}

std::string Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// A content line "group.NAME;param=a,b;param:value"; false when it is none.
bool ParseLine(std::string_view line, Property& p, bool& wrongEncoding) {
  size_t colon = std::string_view::npos;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::vector<std::string_view> head = SplitOutsideQuotes(line.substr(0, colon), ';');
  std::string_view name = head[0];
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(dot + 1);
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  p.name = UpperAscii(name);
  p.params.clear();
  for (size_t k = 1; k < head.size(); ++k) {
    const std::string_view param = head[k];
    if (param.empty()) continue;
    Param q;
    const size_t eq = param.find('=');
    std::string_view values;
    if (eq == std::string_view::npos) {
      // 2.1: a bare type ("TEL;HOME;VOICE:") or encoding ("QUOTED-PRINTABLE").
      const std::string upper = UpperAscii(param);
      if (upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "8BIT" || upper == "7BIT") {
        q.name = "ENCODING";
      } else {
        q.name = "TYPE";
      }
      values = param;
    } else {
      q.name = UpperAscii(param.substr(0, eq));
      values = param.substr(eq + 1);
    }
    for (std::string_view v : SplitOutsideQuotes(values, ',')) q.values.push_back(Unquote(v));
    p.params.push_back(std::move(q));
  }
  std::string value(line.substr(colon + 1));
  for (const Param& q : p.params)
    if (q.name == "ENCODING" && !q.values.empty() && EqualsNoCase(q.values[0], "QUOTED-PRINTABLE")) {
      value = DecodeQuotedPrintable(value);
      break;
    }
  if (!IsUtf8(value)) {
    // 2.1 files name their charset, others are UTF-8 by rule; both fall
    // back to Latin-1, the usual charset of such files.
    value = Utf8FromLatin1(value);
    wrongEncoding = true;
  }
  p.value = std::move(value);
  return true;
}

}  // namespace

ReadResult ReadVCards(std::string_view bytes) {
  ReadResult result;
  // A UTF-8 byte order mark is no content.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bool inCard = false;
  Card current;
  std::deque<std::string> joined;
  for (const std::string_view line : LogicalLines(bytes, joined)) {
    if (line.empty()) continue;
    Property p;
    bool wrong = false;
    if (!ParseLine(line, p, wrong)) {
      ++result.badLines;
      continue;
    }
    const bool isBegin = p.name == "BEGIN", isEnd = p.name == "END";
    const bool vcard = (isBegin || isEnd) && EqualsNoCase(p.value, "VCARD");
    if (isBegin && vcard) {
      if (inCard) result.truncated = true;  // a card without END: dropped
      current = Card{};
      current.props.reserve(16);
      inCard = true;
      continue;
    }
    if (!inCard) {
      ++result.badLines;
      continue;
    }
    if (isEnd && vcard) {
      result.cards.push_back(std::move(current));
      current = Card{};
      inCard = false;
      continue;
    }
    if (isBegin || isEnd) continue;  // nested objects (AGENT of 2.1)
    if (wrong) current.wrongEncoding = true;
    if (p.name == "VERSION") {
      current.version = p.value;
      continue;
    }
    current.props.push_back(std::move(p));
  }
  if (inCard) result.truncated = true;
  return result;
}

bool HasType(const Property& p, std::string_view type) {
  for (const Param& q : p.params) {
    if (q.name != "TYPE") continue;
    for (const std::string& v : q.values)
      for (std::string_view piece : SplitOutsideQuotes(v, ','))
        if (EqualsNoCase(piece, type)) return true;
  }
  return false;
}

std::string ParamValue(const Property& p, std::string_view name) {
  for (const Param& q : p.params)
    if (q.name == name && !q.values.empty()) return q.values[0];
  return "";
}

std::string Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) {
      const char c = raw[++i];
      out += (c == 'n' || c == 'N') ? '\n' : c;
      continue;
    }
    out += raw[i];
  }
  return out;
}

namespace {

std::vector<std::string> SplitEscaped(std::string_view raw, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\') {
      ++i;
      continue;
    }
    if (raw[i] == sep) {
      parts.push_back(Unescape(raw.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(Unescape(raw.substr(start < raw.size() ? start : raw.size())));
  return parts;
}

}  // namespace

std::vector<std::string> SplitStructured(std::string_view raw) { return SplitEscaped(raw, ';'); }
std::vector<std::string> SplitList(std::string_view raw) { return SplitEscaped(raw, ','); }

}  // namespace card
