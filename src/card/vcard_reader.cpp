/*
 * Turns vCard text into cards of property views in three stages: NextLine splits physical lines,
 * Read joins folded and quoted-printable continuation lines, and Reader::ParseLine splits each
 * logical line into a name, parameters and a value. Read collects properties and parameters into
 * flat vectors in the result and records only index ranges while those vectors grow. It sets the
 * spans at the end, once no further push_back can move the storage. Text that is not a slice of
 * the input is copied into the TextStore, whose blocks never move.
 */
#include "card/vcard_reader.h"

#include <cstring>

#include "card/text.h"

namespace card {

// Leaving other with no blocks and no free space means a later Keep on other allocates a fresh
// block instead of writing into memory now owned here.
TextStore& TextStore::operator=(TextStore&& other) noexcept {
  blocks_ = std::move(other.blocks_);
  free_ = other.free_;
  left_ = other.left_;
  // The blocks went along: nothing more may go into them from other.
  other.blocks_.clear();
  other.free_ = nullptr;
  other.left_ = 0;
  return *this;
}

// Bump allocation: the view stays valid as long as the store, because blocks are never freed or
// resized. When text does not fit, the old block's tail is abandoned; for example, with 10 bytes
// left, a 20-byte text starts a new 65536-byte block, leaving 65516.
std::string_view TextStore::Keep(std::string_view text) {
  // Empty text takes no space, and returning early avoids a memcpy to a null free_.
  if (text.empty()) return {};
  if (text.size() > left_) {
    // Blocks of 64 KiB; a longer text gets a block of its own.
    const size_t size = text.size() > 65536 ? text.size() : 65536;
    blocks_.push_back(std::make_unique<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
  }
  std::memcpy(free_, text.data(), text.size());
  const std::string_view kept(free_, text.size());
  free_ += text.size();
  left_ -= text.size();
  return kept;
}

namespace {

// The physical line at pos (CR LF or LF ended); pos moves behind it.
std::string_view NextLine(std::string_view bytes, size_t& pos) {
  const char* start = bytes.data() + pos;
  const size_t rest = bytes.size() - pos;
  const void* nl = std::memchr(start, '\n', rest);
  size_t len = nl ? size_t(static_cast<const char*>(nl) - start) : rest;
  // With a newline, pos also skips it; without one, the rest is the line and pos reaches the end.
  pos += nl ? len + 1 : len;
  // Only a single CR directly before the LF is dropped.
  if (len > 0 && start[len - 1] == '\r') --len;
  return {start, len};
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Whether the part before the first colon names quoted-printable.
bool IsQuotedPrintable(std::string_view line) {
  static constexpr std::string_view kQp = "QUOTED-PRINTABLE";
  const size_t colon = line.find(':');
  const std::string_view head = line.substr(0, colon);
  if (head.size() < kQp.size()) return false;
  // Matches anywhere in the head and ignores case, so both ENCODING=QUOTED-PRINTABLE and the bare
  // 2.1 form are found.
  for (size_t i = 0; i + kQp.size() <= head.size(); ++i) {
    size_t k = 0;
    while (k < kQp.size() && Upper(head[i + k]) == kQp[k]) ++k;
    if (k == kQp.size()) return true;
  }
  return false;
}

bool OpensQuotedPrintable(std::string_view line) {
  // A trailing '=' on such a line is the soft break that makes Read join the next physical line.
  return !line.empty() && line.back() == '=' && IsQuotedPrintable(line);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void DecodeQuotedPrintable(std::string_view v, std::string& out) {
  out.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    // An '=' without two hex digits after it, or too near the end, is kept as a literal '='.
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
}

// The next piece of s up to sep outside double quotes; pos moves behind the
// separator (to npos after the last piece).
std::string_view NextPiece(std::string_view s, char sep, size_t& pos) {
  bool quoted = false;
  for (size_t i = pos; i < s.size(); ++i) {
    // Quotes only toggle the state and stay in the piece; Unquote strips them later.
    if (s[i] == '"') quoted = !quoted;
    else if (s[i] == sep && !quoted) {
      const std::string_view piece = s.substr(pos, i - pos);
      pos = i + 1;
      return piece;
    }
  }
  const std::string_view piece = s.substr(pos);
  // npos stops the callers' loops. An empty input still yields one empty piece.
  pos = std::string_view::npos;
  return piece;
}

std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Holds the result being filled and one scratch buffer shared by UpperView and quoted-printable
// decoding. Views are always returned into the TextStore, never into scratch, because the next use
// overwrites scratch.
struct Reader {
  ReadResult& result;
  std::string scratch;

  // s itself when it has no lower-case letter, else an upper-case copy.
  std::string_view UpperView(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && !(s[i] >= 'a' && s[i] <= 'z')) ++i;
    // No copy is made when the text is already upper case.
    if (i == s.size()) return s;
    scratch.assign(s);
    for (char& c : scratch) c = Upper(c);
    return result.text.Keep(scratch);
  }

  // A content line "group.NAME;param=a,b;param:value" with its parameters
  // appended to result.params; false when it is none (params then as before).
  bool ParseLine(std::string_view line, Property& p, bool& wrongEncoding) {
    size_t colon = std::string_view::npos;
    bool quoted = false;
    // The first colon outside double quotes ends the head, so a quoted parameter value may contain
    // colons.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      else if (line[i] == ':' && !quoted) {
        colon = i;
        break;
      }
    }
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view head = line.substr(0, colon);
    size_t pos = 0;
    std::string_view name = NextPiece(head, ';', pos);
    const size_t dot = name.rfind('.');
    // The group prefix is removed: "item1.TEL" becomes "TEL".
    if (dot != std::string_view::npos) name = name.substr(dot + 1);
    if (name.empty()) return false;
    // Any character other than a letter, digit or '-' makes the line bad.
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    p.name = UpperView(name);
    bool qp = false;
    while (pos != std::string_view::npos) {
      const std::string_view param = NextPiece(head, ';', pos);
      if (param.empty()) continue;
      const size_t eq = param.find('=');
      std::string_view pname, values;
      if (eq == std::string_view::npos) {
        // 2.1: a bare type ("TEL;HOME;VOICE:") or encoding ("QUOTED-PRINTABLE").
        const bool encoding = EqualsNoCase(param, "QUOTED-PRINTABLE") || EqualsNoCase(param, "BASE64") ||
                              EqualsNoCase(param, "8BIT") || EqualsNoCase(param, "7BIT");
        // String literals, so the views outlive the line.
        pname = encoding ? "ENCODING" : "TYPE";
        values = param;
      } else {
        pname = UpperView(param.substr(0, eq));
        values = param.substr(eq + 1);
      }
      size_t vpos = 0;
      bool first = true;
      while (vpos != std::string_view::npos) {
        const std::string_view v = Unquote(NextPiece(values, ',', vpos));
        // Any ENCODING whose first value is quoted-printable.
        if (first && pname == "ENCODING" && EqualsNoCase(v, "QUOTED-PRINTABLE")) qp = true;
        first = false;
        result.params.push_back({pname, v});
      }
    }
    std::string_view value = line.substr(colon + 1);
    if (qp) {
      DecodeQuotedPrintable(value, scratch);
      value = result.text.Keep(scratch);
    }
    // Checked after decoding, so Latin-1 bytes hidden in quoted-printable are converted as well.
    if (!IsAscii(value) && !IsUtf8(value)) {
      // 2.1 files name their charset, others are UTF-8 by rule; both fall
      // back to Latin-1, the usual charset of such files.
      value = result.text.Keep(Utf8FromLatin1(value));
      wrongEncoding = true;
    }
    p.value = value;
    return true;
  }
};

// Where a property's or a card's pieces lie while the vectors still grow.
struct Range {
  size_t begin = 0, count = 0;
};

// result is taken by value so that the rvalue overload can pass in a result that already owns the
// bytes.
ReadResult Read(std::string_view bytes, ReadResult result) {
  // A UTF-8 byte order mark is no content.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  Reader reader{result, {}};
  // About one content line per 30 bytes.
  result.props.reserve(bytes.size() / 30 + 16);
  result.params.reserve(bytes.size() / 40 + 16);
  std::vector<Range> propParams;
  // propParams runs in step with props, one range per property index, so the rollbacks below
  // resize both together.
  propParams.reserve(result.props.capacity());
  std::vector<Range> cardProps;
  bool inCard = false;
  Card current;
  size_t cardStart = 0, cardParamStart = 0;
  std::string joined;
  size_t pos = 0;
  std::string_view next;
  bool haveNext = false;
  // One line of lookahead: a line read to test for continuation and found not to be one is handed
  // back by the next call.
  auto physical = [&](std::string_view& line) {
    if (haveNext) {
      line = next;
      haveNext = false;
      return true;
    }
    if (pos >= bytes.size()) return false;
    line = NextLine(bytes, pos);
    return true;
  };
  std::string_view line;
  while (physical(line)) {
    // Folded continuations joined; a quoted-printable value that ends in "="
    // goes on in the next line (the 2.1 soft break).
    bool qpOpen = OpensQuotedPrintable(line);
    bool isJoined = false;
    while (physical(next)) {
      // A leading space or tab continues the previous line, but an open quoted-printable line
      // takes the next line whatever it starts with.
      if (!qpOpen && (next.empty() || (next[0] != ' ' && next[0] != '\t'))) {
        haveNext = true;
        break;
      }
      if (!isJoined) joined.assign(line);
      isJoined = true;
      if (qpOpen) {
        joined.pop_back();  // the soft break's "="
        joined += next;
      } else {
        // Only the single leading fold character is dropped.
        joined.append(next.substr(1));
      }
      // Rechecked on the joined text so that a chain of soft breaks keeps joining.
      qpOpen = OpensQuotedPrintable(joined);
    }
    // joined is reused for every line, so its text has to be kept before a view can point to it.
    if (isJoined) line = result.text.Keep(joined);
    if (line.empty()) continue;
    Property p;
    bool wrong = false;
    const size_t paramsBefore = result.params.size();
    if (!reader.ParseLine(line, p, wrong)) {
      ++result.badLines;
      continue;
    }
    const bool isBegin = p.name == "BEGIN", isEnd = p.name == "END";
    const bool vcard = (isBegin || isEnd) && EqualsNoCase(p.value, "VCARD");
    // BEGIN, END and VERSION lines, and lines outside a card, keep no parameters: those ParseLine
    // appended are removed again.
    const bool kept = inCard && !isBegin && !isEnd && p.name != "VERSION";
    if (!kept) result.params.resize(paramsBefore);
    if (isBegin && vcard) {
      if (inCard) {
        // Everything since the unfinished card's BEGIN is rolled back using the three sizes saved
        // at that BEGIN.
        result.truncated = true;  // a card without END: dropped
        result.props.resize(cardStart);
        propParams.resize(cardStart);
        result.params.resize(cardParamStart);
      }
      current = Card{};
      cardStart = result.props.size();
      cardParamStart = result.params.size();
      inCard = true;
      continue;
    }
    if (!inCard) {
      ++result.badLines;
      continue;
    }
    if (isEnd && vcard) {
      cardProps.push_back({cardStart, result.props.size() - cardStart});
      // current has only its version and wrongEncoding set here; its props span is filled later
      // from cardProps, which is pushed in the same order.
      result.cards.push_back(current);
      inCard = false;
      continue;
    }
    // Only the BEGIN and END lines are skipped; properties between them are kept in the enclosing
    // card.
    if (isBegin || isEnd) continue;  // nested objects (AGENT of 2.1)
    if (wrong) current.wrongEncoding = true;
    if (p.name == "VERSION") {
      current.version = p.value;
      continue;
    }
    propParams.push_back({paramsBefore, result.params.size() - paramsBefore});
    result.props.push_back(p);
  }
  // A card still open at the end of the input is dropped, like one cut off by a new BEGIN.
  if (inCard) {
    result.truncated = true;
    result.props.resize(cardStart);
    propParams.resize(cardStart);
    result.params.resize(cardParamStart);
  }
  // The vectors are whole now: the spans can point into them.
  const std::span<const Param> params(result.params);
  for (size_t i = 0; i < result.props.size(); ++i)
    result.props[i].params = params.subspan(propParams[i].begin, propParams[i].count);
  const std::span<const Property> props(result.props);
  for (size_t i = 0; i < result.cards.size(); ++i)
    result.cards[i].props = props.subspan(cardProps[i].begin, cardProps[i].count);
  return result;
}

}  // namespace

ReadResult ReadVCards(std::string_view bytes) { return Read(bytes, ReadResult{}); }

ReadResult ReadVCards(std::string&& bytes) {
  ReadResult result;
  // The string lives on the heap, so views into it stay valid when the result is moved.
  result.owned = std::make_unique<const std::string>(std::move(bytes));
  const std::string_view view = *result.owned;
  return Read(view, std::move(result));
}

bool HasType(const Property& p, std::string_view type) {
  for (const Param& q : p.params) {
    if (q.name != "TYPE") continue;
    size_t pos = 0;
    while (pos != std::string_view::npos)
      if (EqualsNoCase(NextPiece(q.value, ',', pos), type)) return true;
  }
  return false;
}

std::string_view ParamValue(const Property& p, std::string_view name) {
  for (const Param& q : p.params)
    if (q.name == name) return q.value;
  return "";
}

void UnescapeTo(std::string_view raw, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < raw.size()) {
    // Plain runs in one piece: most values have no backslash at all.
    const size_t bs = raw.find('\\', i);
    // A lone trailing backslash is kept as it is.
    if (bs == std::string_view::npos || bs + 1 >= raw.size()) {
      out.append(raw.substr(i));
      return;
    }
    out.append(raw.substr(i, bs - i));
    const char c = raw[bs + 1];
    // Any other escaped character stands for itself: "\," gives "," and "\\" gives "\".
    out += (c == 'n' || c == 'N') ? '\n' : c;
    i = bs + 2;
  }
}

std::string Unescape(std::string_view raw) {
  std::string out;
  UnescapeTo(raw, out);
  return out;
}

void SplitEscapedViews(std::string_view raw, char sep, std::vector<std::string_view>& parts) {
  parts.clear();
  size_t start = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    // The character after a backslash is skipped, so an escaped separator never splits; the parts
    // stay escaped.
    if (raw[i] == '\\') {
      ++i;
      continue;
    }
    if (raw[i] == sep) {
      parts.push_back(raw.substr(start, i - start));
      start = i + 1;
    }
  }
  // A final part is always added: an empty value gives one empty part, and "a;" gives "a" and "".
  parts.push_back(raw.substr(start < raw.size() ? start : raw.size()));
}

namespace {

std::vector<std::string> SplitEscaped(std::string_view raw, char sep) {
  std::vector<std::string_view> views;
  SplitEscapedViews(raw, sep, views);
  std::vector<std::string> parts;
  parts.reserve(views.size());
  for (std::string_view v : views) parts.push_back(Unescape(v));
  return parts;
}

}  // namespace

std::vector<std::string> SplitStructured(std::string_view raw) { return SplitEscaped(raw, ';'); }
std::vector<std::string> SplitList(std::string_view raw) { return SplitEscaped(raw, ','); }

}  // namespace card
