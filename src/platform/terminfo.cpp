#include "platform/terminfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

// The compiled form (term(5)): a header of six little-endian 16-bit words,
// the names, the booleans, the numbers, the string offsets, the string table.
constexpr int kMagicLegacy = 0432;   // numbers of 16 bits
constexpr int kMagicExtended = 01036;  // numbers of 32 bits
constexpr int kRepeatChar = 121;     // "rep" among the standard strings
constexpr size_t kMaxEntry = 32768;  // the largest entry the format allows

int Word(std::string_view b, size_t at) {
  return static_cast<int>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// The directories to look in, in the order of the terminal library:
// $TERMINFO, ~/.terminfo, $TERMINFO_DIRS (an empty entry is the system's),
// then the system's.
std::vector<std::string> SearchDirs() {
  static const char* const kSystem[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  std::vector<std::string> dirs;
  const auto addSystem = [&dirs] {
    for (const char* d : kSystem) dirs.emplace_back(d);
  };
  if (const char* t = std::getenv("TERMINFO"); t != nullptr && *t != '\0') dirs.emplace_back(t);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    dirs.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
    std::string_view rest = list;
    for (;;) {
      const size_t colon = rest.find(':');
      const std::string_view dir = rest.substr(0, colon);
      if (dir.empty()) addSystem();
      else dirs.emplace_back(dir);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  addSystem();
  return dirs;
}

}  // namespace

bool IsEcmaRepeat(const char* rep) {
  // The form that repeats whatever was printed last, so that the renderer
  // can send the character itself first.
  static constexpr char kEcma[] = "%p1%c\x1b[%p2%{1}%-%db";
  return rep != nullptr && std::strcmp(rep, kEcma) == 0;
}

std::optional<std::string> CompiledTerminfoString(std::string_view entry, int index) {
  constexpr size_t kHeader = 12;
  if (entry.size() < kHeader || index < 0) return std::nullopt;
  const int magic = Word(entry, 0);
  if (magic != kMagicLegacy && magic != kMagicExtended) return std::nullopt;
  const int names = Word(entry, 2), bools = Word(entry, 4), nums = Word(entry, 6), strs = Word(entry, 8),
            table = Word(entry, 10);
  // Counts are signed 16-bit in the format; a negative one is a broken entry.
  if (names >= 0x8000 || bools >= 0x8000 || nums >= 0x8000 || strs >= 0x8000 || table >= 0x8000)
    return std::nullopt;
  size_t at = kHeader + size_t(names) + size_t(bools);
  at += at % 2;  // the numbers start on an even byte
  at += size_t(nums) * (magic == kMagicExtended ? 4 : 2);
  const size_t offsets = at;
  const size_t strings = offsets + size_t(strs) * 2;
  if (strings + size_t(table) > entry.size()) return std::nullopt;
  if (index >= strs) return std::nullopt;
  const int offset = Word(entry, offsets + size_t(index) * 2);
  if (offset >= 0x8000 || offset >= table) return std::nullopt;  // absent (-1), cancelled (-2) or outside
  const std::string_view text = entry.substr(strings + size_t(offset), size_t(table - offset));
  const size_t end = text.find('\0');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(0, end));
}

bool CompiledEntryHasRepeat(std::string_view entry) {
  const std::optional<std::string> rep = CompiledTerminfoString(entry, kRepeatChar);
  return rep.has_value() && IsEcmaRepeat(rep->c_str());
}

bool TerminalHasRepeat(const std::string& term) {
  // A name is a file name in the database, never a path.
  if (term.empty() || term.size() > 255 || term.find('/') != std::string::npos || term == "." || term == "..")
    return false;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& dir : SearchDirs()) {
    for (const std::string& letter : {std::string(1, term[0]), std::string(hex)}) {
      const std::string path = dir + "/" + letter + "/" + term;
      if (!IsRegularFile(path)) continue;
      std::string entry;
      // The first entry found is the terminal's, whatever it says.
      if (!ReadFileStart(path, kMaxEntry, entry)) return false;
      return CompiledEntryHasRepeat(entry);
    }
  }
  return false;
}

bool RepeatsEveryCharacter(const char* xtermVersion, const char* tmux, const char* sty) {
  const auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  return set(xtermVersion) && std::strncmp(xtermVersion, "XTerm(", 6) == 0 && !set(tmux) && !set(sty);
}

}  // namespace platform
