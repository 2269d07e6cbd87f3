/*
 * Holds the run's single settings object and fills it, first with built-in defaults and then with
 * the lines of the configuration file. ReadConfigFile loads the bytes and ApplyConfigText splits
 * them into lines and upper-cases each one through store::CollationKey. It then tests each line
 * against the keyword table in order, and the first name that begins the line picks a handler; the
 * handler parses the text after '=', mostly cut at ';', and clamps, defaults or ignores bad
 * values. Unknown keys and a missing file go to the caller's callbacks instead of being shown
 * here. LoadDefaults must run before ReadConfigFile because it sets ConfigFileName, and
 * ApplyConfigToToolkit passes the result on afterwards.
 */
#include "core/config.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/log.h"
#include "platform/program_dir.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

using namespace platform::literals;

std::string ConfigFileName;

Config& TheConfig() {
  // A function-local static, created on first use. LoadDefaults assigns into it in place, so
  // references taken earlier stay valid.
  static Config config;
  return config;
}

Config DefaultConfig() {
  Config c;
  // The loop stops at 9 because the GRUPPENNAME handler accepts only one digit 1..9, so slot 10
  // keeps its fixed name.
  for (int g = 1; g <= 9; ++g) c.GRUPPENNAME[size_t(g)] = "Gruppe" + std::to_string(g);
  c.GRUPPENNAME[10] = "Alle Gruppen";
  c.BACKUPPFAD = platform::ProgramDir() + "BACKUP/";
  c.EXPORTPFAD = platform::ProgramDir() + "EXPORT/";
  c.MEMO = platform::ProgramDir() + "MEMO/";
  return c;
}

std::string CodeList(std::string_view v, size_t n) {
  std::string out;
  // Stops once n characters are collected, and the rest of v is ignored.
  for (size_t i = 0; i < v.size() && out.size() < n;) {
    if (v[i] != '#') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    unsigned code = 0;
    while (j < v.size() && v[j] >= '0' && v[j] <= '9') code = (code * 10 + unsigned(v[j++] - '0')) % 256;
    // A '#' with no digit after it adds nothing.
    if (j > i + 1) out += char(code);
    i = j;
  }
  return out;
}

void LoadDefaults() {
  TheConfig() = DefaultConfig();
  ConfigFileName = platform::ConfigFilePath();
}

namespace {

constexpr size_t kMaxLine = 255;

std::string_view TrimLeadingBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Everything after the first '=' (the whole line if it has none), leading
// blanks removed.
std::string_view ValueOf(std::string_view line) {
  size_t eq = line.find('=');
  // Without '=' the whole line, key included, is the value. So "LOGACTIONS JA" fails BeginsWithJa,
  // but "SOUND JA" still passes HoldsJa.
  if (eq != std::string_view::npos) line.remove_prefix(eq + 1);
  return TrimLeadingBlanks(line);
}

// The comment from the first ';' on goes, then trailing blanks.
std::string_view Cut(std::string_view v) {
  // "60 ; seconds" becomes "60".
  size_t semi = v.find(';');
  if (semi != std::string_view::npos) v = v.substr(0, semi);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

std::string Text(std::string_view v, size_t n) { return std::string(v.substr(0, n)); }

// Decimal with optional sign, or '$' and hexadecimal digits; leading blanks
// skipped; anything after the number makes it invalid, as does overflow.
std::optional<int> Integer(std::string_view v) {
  // Examples: "$FF" gives 255, and "-$1" gives -1. "$FFFFFFFF" wraps through uint32_t to -1, and
  // "12x" is invalid.
  v = TrimLeadingBlanks(v);
  bool negative = false;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return std::nullopt;
  int64_t value = 0;
  if (v.front() == '$') {
    v.remove_prefix(1);
    // At most 8 hex digits fit in 32 bits, so the wrap-around cast below sees no higher bits.
    if (v.empty() || v.size() > 8) return std::nullopt;
    for (char ch : v) {
      int d;
      if (ch >= '0' && ch <= '9') d = ch - '0';
      else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
      else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
      else return std::nullopt;
      value = value * 16 + d;
    }
    value = int32_t(uint32_t(value));
  } else {
    for (char ch : v) {
      if (ch < '0' || ch > '9') return std::nullopt;
      value = value * 10 + (ch - '0');
      // Stops one past INT32_MAX so that "-2147483648" is accepted; "2147483648" without a sign is
      // then rejected at the range check.
      if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return int(value);
}

// An invalid number reads as 0.
int IntegerOr0(std::string_view v) { return Integer(v).value_or(0); }

bool BeginsWithJa(std::string_view keyValue) { return keyValue.substr(0, 2) == "JA"; }
// The values are upper-cased, so "ja" counts as well. HoldsJa finds JA anywhere, as in "NEIN, JA";
// BeginsWithJa needs it at the start.
bool HoldsJa(std::string_view keyValue) { return keyValue.find("JA") != std::string_view::npos; }

// A directory: at most 255 characters, ending with '/'.
std::string Directory(std::string_view v) {
  std::string s = Text(v, kMaxLine);
  // "/tmp/x" becomes "/tmp/x/" and an empty value becomes "/". A 255-character value loses its
  // last character so that the slash still fits.
  if (s.empty() || s.back() != '/') {
    if (s.size() == kMaxLine) s.resize(kMaxLine - 1);
    s += '/';
  }
  return s;
}

std::string FixedWidth(std::string_view v, size_t width) {
  std::string s = Text(v, width);
  // Pads with blanks or cuts, so "Tel" at width 7 becomes "Tel" plus four blanks.
  s.resize(width, ' ');
  return s;
}

// What a keyword's handler sees of its line.
struct Line {
  // Holds the whole upper-cased line, so the handlers can read a digit just after the keyword
  // name.
  std::string_view key;    // upper-cased, leading blanks removed
  // Upper-cased text after '=', with leading blanks removed; like the other views, it points into
  // the line's buffer and is valid only during the handler call.
  std::string_view keyValue;
  std::string_view rawValue;  // case kept
};

using Handler = void (*)(Config&, const Line&);

struct Keyword {
  std::string_view name;
  Handler apply;
};

// In the order they are tested; the first keyword that begins the line wins.
constexpr Keyword kKeywords[] = {
    {"SCREENSAVER", [](Config& c, const Line& l) { c.SCREENSAVER = Integer(Cut(l.keyValue)).value_or(60); }},
    {"SPRACHE",
     [](Config& c, const Line& l) {
       int v = IntegerOr0(Cut(l.keyValue));
       // Any value other than 1, including invalid text, selects German.
       c.SPRACHE = v == 1 ? 1 : 0;
     }},
    {"NOWAITMSG",
     [](Config& c, const Line& l) {
       // Invalid text or a value above 3000 gives 600, and a negative value gives 0.
       auto v = Integer(Cut(l.keyValue));
       // A negative pause would be no pause at all.
       c.NOWAITMSG = (!v || *v > 3000) ? 600 : std::max(*v, 0);
     }},
    {"MODEMDELAY", [](Config& c, const Line& l) { c.MODEMDELAY = Integer(Cut(l.keyValue)).value_or(300); }},
    {"MODEMTYP", [](Config& c, const Line& l) { c.MODEMTYP = uint8_t(IntegerOr0(Cut(l.keyValue))); }},
    {"MODEMPORT", [](Config& c, const Line& l) { c.MODEMPORT = Text(l.keyValue, 50); }},
    {"MODEMBAUD",
     [](Config& c, const Line& l) {
       // Reads the value without Cut, so a trailing "; comment" makes the number invalid and the
       // setting stays as it was.
       int v = IntegerOr0(l.keyValue);
       if (v == 2400 || v == 4800 || v == 9600 || v == 14400) c.MODEMBAUD = v;
     }},
    {"BUNDESLAND",
     [](Config& c, const Line& l) {
       // Also read without Cut; a value outside 1..16 keeps the previous state.
       int v = IntegerOr0(l.keyValue);
       if (v >= 1 && v <= 16) c.BUNDESLAND = v;
     }},
    {"MODEMREDIALDELAY",
     [](Config& c, const Line& l) {
       // Invalid text keeps the previous value, and the cap of 999 applies either way; there is no
       // lower bound.
       if (auto v = Integer(Cut(l.keyValue))) c.MODEMREDIALDELAY = *v;
       c.MODEMREDIALDELAY = std::min(c.MODEMREDIALDELAY, 999);
     }},
    {"MODEMRINGTIMEOUT",
     [](Config& c, const Line& l) {
       if (auto v = Integer(Cut(l.keyValue))) c.MODEMRINGTIMEOUT = *v;
     }},
    {"MODEMDIAL1", [](Config& c, const Line& l) { c.MODEMDIAL1 = Text(Cut(l.keyValue), 50); }},
    {"MODEMDIAL2", [](Config& c, const Line& l) { c.MODEMDIAL2 = Text(Cut(l.keyValue), 50); }},
    {"MODEMDIAL3", [](Config& c, const Line& l) { c.MODEMDIAL3 = Text(Cut(l.keyValue), 50); }},
    {"MODEMINITSTRING", [](Config& c, const Line& l) { c.MODEMINITSTRING = Text(Cut(l.keyValue), 50); }},
    {"MODEMSTRING", [](Config& c, const Line& l) { c.MODEMSTRING = Text(Cut(l.keyValue), 50); }},
    {"MODEMHANGUP", [](Config& c, const Line& l) { c.MODEMHANGUP = Text(Cut(l.keyValue), 50); }},
    // A program name: its case matters on Linux.
    {"EDITOR", [](Config& c, const Line& l) { c.EDITOR = Text(Cut(l.rawValue), kMaxLine); }},
    {"GRUPPENNAME",
     [](Config& c, const Line& l) {
       constexpr size_t at = std::string_view("GRUPPENNAME").size();
       // The digit just after the name picks the slot: "GRUPPENNAME3=Kunden" sets slot 3. A
       // missing digit or 0 is ignored.
       if (l.key.size() <= at || l.key[at] < '1' || l.key[at] > '9') return;
       c.GRUPPENNAME[size_t(l.key[at] - '0')] = Text(Cut(l.rawValue), 50);
     }},
    {"SHELL",
     [](Config& c, const Line& l) {
       constexpr size_t at = std::string_view("SHELL").size();
       // Same digit rule as GRUPPENNAME: only slots 1..9 can be set.
       if (l.key.size() <= at || l.key[at] < '1' || l.key[at] > '9') return;
       c.SHELL[size_t(l.key[at] - '0')] = Text(Cut(l.rawValue), 50);
     }},
    {"FILENODEDAT", [](Config& c, const Line& l) { c.FILENODEDAT = Text(Cut(l.rawValue), kMaxLine); }},
    {"FILESYSOPINDEX", [](Config& c, const Line& l) { c.FILESYSOPINDEX = Text(Cut(l.rawValue), kMaxLine); }},
    {"FILENODEINDEX", [](Config& c, const Line& l) { c.FILENODEINDEX = Text(Cut(l.rawValue), kMaxLine); }},
    {"BACKUPNUM",
     [](Config& c, const Line& l) {
       int v = IntegerOr0(Cut(l.keyValue));
       // Invalid text reads as 0 and so turns backups off; a value outside 0..20 keeps the
       // previous setting.
       if (v >= 0 && v <= 20) c.BACKUPNUM = v;
     }},
    {"USEESC",
     [](Config& c, const Line& l) {
       int v = IntegerOr0(Cut(l.keyValue));
       // Invalid text reads as 0 and is accepted.
       if (v == 0 || v == 1) c.USEESC = v;
     }},
    {"BACKUPPFAD", [](Config& c, const Line& l) { c.BACKUPPFAD = Directory(Cut(l.rawValue)); }},
    {"EXPORTPFAD", [](Config& c, const Line& l) { c.EXPORTPFAD = Directory(Cut(l.rawValue)); }},
    {"NUMLOCK",
     [](Config& c, const Line& l) {
       int v = IntegerOr0(Cut(l.keyValue));
       // Invalid text reads as 0 and is accepted.
       if (v >= 0 && v <= 2) c.NUMLOCK = v;
     }},
    {"USER0", [](Config& c, const Line& l) { c.USER0 = FixedWidth(Cut(l.rawValue), 7); }},
    {"USER1", [](Config& c, const Line& l) { c.USER1 = FixedWidth(Cut(l.rawValue), 7); }},
    {"USER2", [](Config& c, const Line& l) { c.USER2 = FixedWidth(Cut(l.rawValue), 6); }},
    {"DRUCKERPELKP",
     [](Config& c, const Line& l) {
       // Pages of no address would never fill.
       if (auto v = Integer(Cut(l.keyValue))) c.DRUCKERPELKP = *v >= 1 ? *v : 21;
     }},
    {"DRUCKERCODELISTE", [](Config& c, const Line& l) { c.DRUCKERCODELISTE = CodeList(Cut(l.rawValue), 50); }},
    {"DRUCKERNOUMLAUT", [](Config& c, const Line& l) { c.DRUCKERNOUMLAUT = BeginsWithJa(l.keyValue); }},
    {"ASCIIFELDTRENNUNG",
     [](Config& c, const Line& l) { c.ASCIIFELDTRENNUNG = CodeList(Cut(l.rawValue), 10); }},
    {"ASCIISATZTRENNUNG",
     [](Config& c, const Line& l) { c.ASCIISATZTRENNUNG = CodeList(Cut(l.rawValue), 10); }},
    {"ADRESSDATEI", [](Config& c, const Line& l) { c.ADRESSDATEI = Text(Cut(l.rawValue), kMaxLine); }},
    {"MEMO",
     [](Config& c, const Line& l) {
       std::string v = Text(Cut(l.rawValue), kMaxLine);
       // An empty value restores the default. Unlike BACKUPPFAD, no trailing '/' is added.
       c.MEMO = v.empty() ? platform::ProgramDir() + "MEMO/" : v;
     }},
    {"TAGE",
     [](Config& c, const Line& l) {
       // Invalid text keeps the previous value; 300 becomes 255 and -5 becomes 0.
       if (auto v = Integer(Cut(l.keyValue))) c.TAGE = std::clamp(*v, 0, 255);
     }},
    {"LOGACTIONS", [](Config& c, const Line& l) { c.LOGACTIONS = BeginsWithJa(l.keyValue); }},
    {"SOFORTSICHERN", [](Config& c, const Line& l) { c.SOFORTSICHERN = BeginsWithJa(l.keyValue); }},
    {"GROSSBUCHSTABE", [](Config& c, const Line& l) { c.GROSSBUCHSTABE = BeginsWithJa(l.keyValue); }},
    {"KEEPDELADR", [](Config& c, const Line& l) { c.KEEPDELADR = BeginsWithJa(l.keyValue); }},
    {"LPT", [](Config& c, const Line& l) { c.LPT = Text(l.keyValue, 1); }},
    {"SEARCHSTR",
     [](Config& c, const Line& l) {
       int v = IntegerOr0(Cut(l.keyValue));
       // Any value other than 0 or 1 falls back to 0.
       c.SEARCHSTR = (v == 0 || v == 1) ? v : 0;
     }},
    {"COLOR",
     [](Config& c, const Line& l) {
       std::string_view rest = Cut(l.keyValue);
       // Comma-separated values fill the slots in order. An empty or invalid entry keeps its slot:
       // "COLOR=31,,15" changes only slots 0 and 2. The cast keeps the low 8 bits, so 257 gives 1,
       // and entries past the eighth are ignored.
       for (size_t slot = 0; slot < c.COLOR.size(); ++slot) {
         size_t comma = rest.find(',');
         if (auto v = Integer(rest.substr(0, comma))) c.COLOR[slot] = uint8_t(*v);
         if (comma == std::string_view::npos) break;
         rest.remove_prefix(comma + 1);
       }
     }},
    {"MSGADRESSE", [](Config& c, const Line& l) { c.MSGADRESSE = Text(Cut(l.rawValue), 40); }},
    {"MSGNETMAILPFAD", [](Config& c, const Line& l) { c.MSGNETMAILPFAD = Text(Cut(l.rawValue), kMaxLine); }},
    {"MSGANREDE", [](Config& c, const Line& l) { c.MSGANREDE = Text(Cut(l.rawValue), 40); }},
    {"MSGMFG", [](Config& c, const Line& l) { c.MSGMFG = Text(Cut(l.rawValue), 40); }},
    {"MSGNETMAILTYP",
     [](Config& c, const Line& l) { c.MSGNETMAILTYP = Cut(l.rawValue).substr(0, 3) == "MSG" ? 1 : 2; }},
    {"SOUND", [](Config& c, const Line& l) { c.SOUND = HoldsJa(Cut(l.keyValue)); }},
    {"FIRLEFANZ", [](Config& c, const Line& l) { c.FIRLEFANZ = HoldsJa(Cut(l.keyValue)); }},
    {"CALLERIDPFAD", [](Config& c, const Line& l) { c.CALLERIDPFAD = Text(Cut(l.rawValue), 50); }},
    {"CALLERIDVORDERGRUND", [](Config& c, const Line& l) { c.CALLERIDVORDERGRUND = BeginsWithJa(l.keyValue); }},
    {"CALLERIDJUMP", [](Config& c, const Line& l) { c.CALLERIDJUMP = BeginsWithJa(l.keyValue); }},
    {"CALLERIDEXPORTPREFIX", [](Config& c, const Line& l) { c.CALLERIDEXPORTPREFIX = Text(l.keyValue, 10); }},
    {"CALLERIDVORWAHL", [](Config& c, const Line& l) { c.CALLERIDVORWAHL = Text(l.keyValue, 10); }},
};

// Lines as a text file delivers them: ended by LF, CR LF or CR; a Ctrl-Z
// ends the file; each cut to 255 characters.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  size_t eof = bytes.find('\x1A');
  // Everything after the first Ctrl-Z is dropped, even if it holds further lines.
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string_view> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = bytes.size();
    // The part of a line past 255 characters is discarded and is not read as a line of its own.
    lines.push_back(bytes.substr(i, std::min(end - i, kMaxLine)));
    i = end;
    // CR LF is consumed as one break, so "A\r\nB" gives two lines, not three.
    if (i < bytes.size() && bytes[i] == '\r') ++i;
    if (i < bytes.size() && bytes[i] == '\n') ++i;
  }
  return lines;
}

}  // namespace

void ApplyConfigText(std::string_view bytes, Config& cfg,
                     const std::function<void(const std::string&)>& onUnknown) {
  for (std::string_view line : SplitLines(bytes)) {
    std::string_view raw = TrimLeadingBlanks(line);
    const std::string upper = store::CollationKey(raw);
    std::string_view key = upper;
    // Blank lines and lines whose first non-blank is ';' are skipped.
    if (key.empty() || key.front() == ';') continue;
    const Keyword* match = nullptr;
    for (const Keyword& k : kKeywords) {
      // A prefix match, so "SOUNDEFFEKTE=JA" is taken as SOUND.
      if (key.substr(0, k.name.size()) == k.name) {
        match = &k;
        break;
      }
    }
    if (!match) {
      // The whole upper-cased line is handed over, not just the key.
      if (onUnknown) onUnknown(upper);
      continue;
    }
    // key and keyValue point into upper, which lives only for this pass of the loop, so handlers
    // must copy what they keep.
    match->apply(cfg, Line{key, ValueOf(key), ValueOf(raw)});
  }
}

void ReadConfigFile(const ConfigProblems& problems) {
  std::string bytes;
  // Only a plain file: a pipe or a device named by /C: would block or never end.
  if (!platform::IsRegularFile(ConfigFileName) || !platform::ReadWholeFile(ConfigFileName, bytes)) {
    if (problems.missing) problems.missing(ConfigFileName);
    return;
  }
  ApplyConfigText(bytes, TheConfig(), [&](const std::string& keyLine) {
    if (problems.unknownKey) problems.unknownKey(ConfigFileName, keyLine);
  });
}

void ApplyConfigToToolkit() {
  const Config& c = TheConfig();
  tui::ApplyColors(c.COLOR);
  tui::SetSoundOn(c.SOUND);
  tui::SetMessageDelay(c.NOWAITMSG);
  // Only SPRACHE 1 gives English; every other value gives German.
  tui::SetLanguage(c.SPRACHE == 1 ? tui::Language::English : tui::Language::German);
  LogOn = c.LOGACTIONS;
}

}  // namespace core
