/*
 * Converts between the fixed-width, CP850-encoded address record and vCard text in both
 * directions. RecordToVCard writes a 3.0 or 4.0 card, converting each field to UTF-8 and deriving
 * phone types, birthday, categories and X- names from the record and the labels. CardMapper::Map
 * reads a parsed card back, taking the first occurrence of each property, converting it to CP850
 * and cutting it to the field width while it counts cuts, replaced characters and properties it
 * cannot place. The labels supply the group names and the two user field names, and CardMapper
 * prepares them once at construction for comparison with every card.
 */
#include "card/mapping.h"

#include <ctime>
#include <vector>

#include "card/text.h"
#include "card/vcard_writer.h"
#include "platform/cp850.h"

namespace card {

using namespace platform::literals;

namespace {

// Converts any CP850 record field to UTF-8 through its view.
std::string U(const auto& field) { return Utf8FromCp850Text(field.view()); }

// Empty input is rejected, so a zero-length slice never counts as a number.
bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// TYPE of a telephone from its note: privat, Büro/Firma, Handy/mobil.
std::string_view PhoneType(std::string_view noteCp850) {
  // Matches on the folded note, and tests in this order, so a note with both 'privat' and 'mobil'
  // gives home.
  const std::string f = FoldForSearch(noteCp850);
  if (f.find("privat") != std::string::npos) return "home";
  if (f.find("buro") != std::string::npos || f.find("firma") != std::string::npos) return "work";
  if (f.find("handy") != std::string::npos || f.find("mobil") != std::string::npos) return "cell";
  return "voice";
}

}  // namespace

Labels DefaultLabels() {
  Labels l;
  // Group names default to Gruppe1..Gruppe9; index 0 is not used.
  for (int g = 1; g <= 9; ++g) l.groups[size_t(g)] = "Gruppe" + std::to_string(g);
  return l;
}

// Upper-cases ASCII letters, keeps digits, spells a few high bytes as two ASCII letters, turns
// runs of blanks, hyphens and underscores into one hyphen and drops everything else: 'Kunden nr'
// gives X-KUNDEN-NR. A separator right after the prefix is dropped, because the prefix already
// ends in a hyphen. If nothing but 'X-' remains, n picks the fallback name.
std::string XName(std::string_view labelCp850, int n) {
  std::string out = "X-";
  for (unsigned char b : labelCp850) {
    if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) out += char(b);
    else if (b >= 'a' && b <= 'z') out += char(b - 'a' + 'A');
    else if (b == 0x84 || b == 0x8E) out += "AE";
    else if (b == 0x94 || b == 0x99) out += "OE";
    else if (b == 0x81 || b == 0x9A) out += "UE";
    else if (b == 0xE1) out += "SS";
    else if ((b == ' ' || b == '-' || b == '_') && out.back() != '-') out += '-';
  }
  while (out.size() > 2 && out.back() == '-') out.pop_back();
  if (out.size() <= 2) return "X-PELK-USER" + std::to_string(n);
  return out;
}

// Reads DD.MM with an optional .YYYY or .YY. '07.03.1985' gives 1985-03-07 in 3.0 and 19850307 in
// 4.0; '07.03.' gives --0307 in 4.0 and no BDAY in 3.0.
std::string BirthdayValue(std::string_view g, Version v) {
  if (g.size() < 5 || g[2] != '.' || !Digits(g.substr(0, 2)) || !Digits(g.substr(3, 2))) return "";
  const int day = (g[0] - '0') * 10 + (g[1] - '0');
  const int month = (g[3] - '0') * 10 + (g[4] - '0');
  if (day < 1 || day > 31 || month < 1 || month > 12) return "";
  std::string year;
  if (g.size() >= 10 && g[5] == '.' && Digits(g.substr(6, 4))) year = std::string(g.substr(6, 4));
  else if (g.size() >= 8 && g[5] == '.' && Digits(g.substr(6, 2))) {
    // Two digits: this century, or the last one if that year is still ahead (as Pelkbday reads them).
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int thisYear = local.tm_year + 1900;
    // The two digits go into the current century; a result later than the current year moves back
    // 100 years.
    int y = thisYear / 100 * 100 + (g[6] - '0') * 10 + (g[7] - '0');
    if (y > thisYear) y -= 100;
    year = std::to_string(y);
  }
  const std::string mm = std::string(g.substr(3, 2)), dd = std::string(g.substr(0, 2));
  if (year.empty()) return v == Version::V4 ? "--" + mm + dd : "";
  return v == Version::V4 ? year + mm + dd : year + "-" + mm + "-" + dd;
}

// Keeps only the digits before any time part. A value starting with '--' is month and day:
// '--0307' gives '07.03.'. Otherwise the first eight digits are read as YYYYMMDD, so both
// 1985-03-07 and 19850307 give '07.03.1985'.
std::string GeborenFromBday(std::string_view value) {
  std::string digits;
  bool noYear = value.substr(0, 2) == "--";
  for (char c : value) {
    if (c == 'T' || c == 't') break;  // a time part
    if (c >= '0' && c <= '9') digits += c;
  }
  if (noYear) {
    if (digits.size() < 4) return "";
    return digits.substr(2, 2) + "." + digits.substr(0, 2) + ".";
  }
  if (digits.size() < 8) return "";
  auto two = [&](size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); };
  const int month = two(4), day = two(6);
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  std::string out;
  out.reserve(10);
  out.append(digits, 6, 2).append(1, '.').append(digits, 4, 2).append(1, '.').append(digits, 0, 4);
  return out;
}

std::string RecordToVCard(const store::AddressRecord& r, std::string_view uid, Version v, const Labels& labels) {
  const bool v4 = v == Version::V4;
  std::string out;
  out.reserve(512);
  out += "BEGIN:VCARD\r\n";
  out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  out += "PRODID:-//Pelk//Pelkcard 1.80//DE\r\n";
  AppendLine(out, "UID", EscapeText(uid));
  const std::string name = U(r.Name), first = U(r.Vorname);
  // N carries only surname and given name; FN joins the first name and the name with a blank, or
  // uses whichever one is present.
  AppendLine(out, "N", Structured({name, first, "", "", ""}));
  std::string fn = first.empty() ? name : name.empty() ? first : first + " " + name;
  AppendLine(out, "FN", EscapeText(fn));
  if (!r.Strasse.empty() || !r.PLZ.empty() || !r.Ort.empty() || !r.Land.empty()) {
    // Street, Ort, PLZ and Land fill the street, locality, postal code and country parts; PO box,
    // extended address and region stay empty.
    AppendLine(out, v4 ? "ADR;TYPE=home" : "ADR;TYPE=HOME",
               Structured({"", "", U(r.Strasse), U(r.Ort), "", U(r.PLZ), U(r.Land)}));
  }
  const store::PString<20>* phones[] = {&r.Telefon1, &r.Telefon2, &r.Telefon3};
  const store::PString<15>* notes[] = {&r.TelefonK1, &r.TelefonK2, &r.TelefonK3};
  for (int i = 0; i < 3; ++i) {
    if (phones[i]->empty()) continue;
    std::string head = "TEL;TYPE=";
    std::string type(PhoneType(notes[i]->view()));
    // 4.0 gets lowercase type values, 3.0 gets them upper-cased.
    head += v4 ? type : UpperAscii(type);
    // The note itself, so that it comes back unchanged.
    if (!notes[i]->empty()) {
      std::string note = U(*notes[i]);
      // A parameter value cannot hold quotes or line ends.
      for (char& c : note)
        if (c == '"') c = '\'';
        else if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      // The note travels as a quoted parameter, so PhoneNote restores it as written instead of
      // deriving it from TYPE.
      head += ";X-PELK-NOTE=\"" + note + "\"";
    }
    AppendLine(out, head, EscapeText(U(*phones[i])));
  }
  if (!r.Fax.empty()) AppendLine(out, v4 ? "TEL;TYPE=fax" : "TEL;TYPE=FAX", EscapeText(U(r.Fax)));
  if (!r.eMail.empty()) AppendLine(out, v4 ? "EMAIL" : "EMAIL;TYPE=INTERNET", EscapeText(U(r.eMail)));
  const std::string bday = BirthdayValue(r.Geboren.view(), v);
  if (!bday.empty()) AppendLine(out, "BDAY", bday);
  if (!r.User0.empty()) AppendLine(out, "NOTE", EscapeText(U(r.User0)));
  std::vector<std::string> groups;
  const uint32_t bits = store::GetGruppen(r);
  for (int g = 1; g <= 9; ++g)
    if (bits & (1u << (g - 1))) groups.push_back(EscapeText(Utf8FromCp850Text(labels.groups[size_t(g)])));
  if (!groups.empty()) {
    std::string list;
    for (size_t i = 0; i < groups.size(); ++i) list += (i ? "," : "") + groups[i];
    AppendLine(out, "CATEGORIES", list);
  }
  // The property names come from the labels, as in CardMapper; an import under different labels
  // counts these properties as skipped.
  if (!r.User1.empty()) AppendLine(out, XName(labels.user1, 1), EscapeText(U(r.User1)));
  if (!r.User2.empty()) AppendLine(out, XName(labels.user2, 2), EscapeText(U(r.User2)));
  out += "END:VCARD\r\n";
  return out;
}

namespace {

// Stores text (UTF-8) converted, cut to the capacity, counting both.
template <size_t N>
void Set(CardMapper& cm, Mapped& m, store::PString<N>& field, std::string_view utf8) {
  // Writes into the mapper's shared cp850 buffer. Line breaks and tabs become blanks, since a
  // record field holds one line, and m.cut grows by one per cut field, however many bytes are
  // lost.
  std::string& text = cm.cp850;
  Cp850FromUtf8CountedTo(utf8, text, &m.replaced);
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  if (text.size() > N) ++m.cut;
  field.assign_clean(text);
}

// Country names that the field of three characters cannot hold.
std::string_view CountryCode(std::string_view country) {
  // Compares the converted, folded name, so case and whatever FoldForSearch removes do not matter;
  // any other country is returned as given, and Set cuts it to the field.
  const std::string f = FoldForSearch(Cp850FromUtf8Counted(country, nullptr));
  if (f == "deutschland" || f == "germany") return "D";
  if (f == "osterreich" || f == "austria") return "A";
  if (f == "schweiz" || f == "switzerland") return "CH";
  if (f == "frankreich" || f == "france") return "F";
  if (f == "niederlande" || f == "netherlands") return "NL";
  if (f == "italien" || f == "italy") return "I";
  return country;
}

// The number of a TEL, also in its 4.0 form as a tel: URI; unescaped into buffer.
std::string_view PhoneNumber(const Property& p, std::string& buffer) {
  // A tel: prefix is removed in any case; the view points into buffer and is valid only until
  // buffer is written again.
  UnescapeTo(p.value, buffer);
  std::string_view value = buffer;
  if (value.size() >= 4 && EqualsNoCase(value.substr(0, 4), "tel:")) value.remove_prefix(4);
  return value;
}

// The note of a telephone from its types, when the card does not carry Pelk's own.
std::string_view PhoneNote(const Property& p) {
  // An X-PELK-NOTE written by RecordToVCard wins; otherwise home, work and cell are tried in that
  // order, and any other type gives no note.
  const std::string_view own = ParamValue(p, "X-PELK-NOTE");
  if (!own.empty()) return own;
  if (HasType(p, "home")) return "privat";
  if (HasType(p, "work")) return "Büro";
  if (HasType(p, "cell")) return "Handy";
  return "";
}

}  // namespace

// x1, x2 and groupKeys are computed once, so Map compares each property and category against ready
// values.
CardMapper::CardMapper(const Labels& labels) : x1(XName(labels.user1, 1)), x2(XName(labels.user2, 2)) {
  for (int g = 1; g <= 9; ++g) groupKeys[size_t(g)] = FoldForSearch(labels.groups[size_t(g)]);
}

void CardMapper::Map(const Card& c, Mapped& m) {
  // Every output is reset, because callers reuse m across cards.
  m.record = store::AddressRecord{};
  m.uid.clear();
  m.hasName = false;
  m.cut = m.replaced = m.skipped = 0;
  store::AddressRecord& r = m.record;
  const Property* n = nullptr;
  const Property* fn = nullptr;
  const Property* org = nullptr;
  const Property* adr = nullptr;
  int phones = 0;
  bool fax = false, email = false, bday = false, note = false, u1 = false, u2 = false;
  uint32_t groups = 0;
  // Returns a view into the shared text buffer; it must be used before text is written again.
  auto unescaped = [&](const Property& p) -> std::string_view {
    UnescapeTo(p.value, text);
    return text;
  };
  // Only the first N, FN, ORG, ADR, UID, BDAY, NOTE and user field counts; a repeat falls to the
  // final else and is counted as skipped, like a property with no field.
  for (const Property& p : c.props) {
    if (p.name == "N" && !n) n = &p;
    else if (p.name == "FN" && !fn) fn = &p;
    else if (p.name == "ORG" && !org) org = &p;
    else if (p.name == "ADR" && !adr) adr = &p;
    else if (p.name == "UID" && m.uid.empty()) UnescapeTo(p.value, m.uid);
    else if (p.name == "TEL" && (HasType(p, "fax") || HasType(p, "x-fax"))) {
      if (fax) ++m.skipped;
      else Set(*this, m, r.Fax, PhoneNumber(p, text));
      fax = true;
    } else if (p.name == "TEL") {
      store::PString<20>* tel[] = {&r.Telefon1, &r.Telefon2, &r.Telefon3};
      store::PString<15>* notes[] = {&r.TelefonK1, &r.TelefonK2, &r.TelefonK3};
      if (phones >= 3) {
        ++m.skipped;
        continue;
      }
      Set(*this, m, *tel[phones], PhoneNumber(p, text));
      // Set converts each value right away, before text or the parameter view is replaced.
      Set(*this, m, *notes[phones], PhoneNote(p));
      ++phones;
    } else if (p.name == "EMAIL") {
      if (email) ++m.skipped;
      else Set(*this, m, r.eMail, unescaped(p));
      email = true;
    } else if (p.name == "BDAY" && !bday) {
      // BDAY is parsed from its raw value without unescaping; a value that yields no date is
      // counted as skipped.
      const std::string g = GeborenFromBday(p.value);
      if (g.empty()) ++m.skipped;
      else Set(*this, m, r.Geboren, g);
      bday = true;
    } else if (p.name == "NOTE" && !note) {
      Set(*this, m, r.User0, unescaped(p));
      note = true;
    } else if (p.name == x1 && !u1) {
      Set(*this, m, r.User1, unescaped(p));
      u1 = true;
    } else if (p.name == x2 && !u2) {
      Set(*this, m, r.User2, unescaped(p));
      u2 = true;
    } else if (p.name == "CATEGORIES") {
      // Each category is compared with all nine folded group names, so repeated labels set several
      // bits; empty parts are ignored and unknown ones counted as skipped.
      SplitEscapedViews(p.value, ',', parts);
      for (std::string_view raw : parts) {
        UnescapeTo(raw, text);
        Cp850FromUtf8CountedTo(text, cp850, nullptr);
        const std::string key = FoldForSearch(cp850);
        bool known = false;
        for (int g = 1; g <= 9; ++g)
          if (!key.empty() && groupKeys[size_t(g)] == key) {
            groups |= 1u << (g - 1);
            known = true;
          }
        if (!known && !key.empty()) ++m.skipped;
      }
    } else if (p.name == "PRODID" || p.name == "REV" || p.name == "KIND" || p.name == "CLIENTPIDMAP") {
      // Bookkeeping of the writer, nothing of the address.
    } else {
      ++m.skipped;
    }
  }
  // The i-th part of a structured value, unescaped into text ("" if missing).
  auto part = [&](size_t i) -> std::string_view {
    if (i >= parts.size()) return {};
    UnescapeTo(parts[i], text);
    return text;
  };
  if (n) {
    SplitEscapedViews(n->value, ';', parts);
    Set(*this, m, r.Name, part(0));
    // Given and additional names are joined with a blank into the first-name field; the N prefix
    // and suffix are not kept.
    std::string given(part(1));
    const std::string_view middle = part(2);
    if (!middle.empty()) {
      if (!given.empty()) given += ' ';
      given += middle;
    }
    Set(*this, m, r.Vorname, given);
  }
  // Used only when N gave no name: 'A B C' gives name 'C' and first name 'A B'; a single word goes
  // to the name.
  if (r.Name.empty() && r.Vorname.empty() && fn) {
    // Only a formatted name: its last word is the surname.
    UnescapeTo(fn->value, text);
    const std::string full = text;
    const size_t blank = full.find_last_of(' ');
    if (blank == std::string::npos) {
      Set(*this, m, r.Name, full);
    } else {
      Set(*this, m, r.Name, std::string_view(full).substr(blank + 1));
      Set(*this, m, r.Vorname, std::string_view(full).substr(0, blank));
    }
  }
  // ORG fills the name only when N and FN left it empty, taking its first part; otherwise it is
  // counted as skipped.
  if (org) {
    if (r.Name.empty() && r.Vorname.empty()) {
      SplitEscapedViews(org->value, ';', parts);
      Set(*this, m, r.Name, part(0));
    } else {
      ++m.skipped;
    }
  }
  if (adr) {
    // The extended address (part 1) is appended after the street (part 2) with a blank; PO box
    // (part 0) and region (part 4) are not kept.
    SplitEscapedViews(adr->value, ';', parts);
    std::string street(part(2));
    const std::string_view extended = part(1);
    if (!extended.empty()) {
      if (!street.empty()) street += ' ';
      street += extended;
    }
    Set(*this, m, r.Strasse, street);
    Set(*this, m, r.Ort, part(3));
    Set(*this, m, r.PLZ, part(5));
    const std::string country(part(6));
    Set(*this, m, r.Land, CountryCode(country));
  }
  store::SetGruppen(r, groups);
  // Decided after the FN and ORG fallbacks, so a card with only an organisation still counts as
  // named.
  m.hasName = !r.Name.empty() || !r.Vorname.empty();
}

// Builds a new mapper for each call; ImportFiles reuses one CardMapper across all its cards.
Mapped CardToRecord(const Card& c, const Labels& labels) {
  CardMapper mapper(labels);
  Mapped m;
  mapper.Map(c, m);
  return m;
}

}  // namespace card
