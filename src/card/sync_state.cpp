/*
 * Reads and writes the state beside a data file as line-based text: a magic first line, an
 * optional DIR line, then one tab-separated line per entry holding an escaped UID, hex hashes and
 * an escaped file name. ParseState drops each line that fails to parse instead of rejecting the
 * whole state. SerialiseState writes the form ParseState reads back. FindUid is a linear scan that
 * returns the first match.
 */
#include "card/sync_state.h"

#include <charconv>

namespace card {

namespace {

// Must be the exact first line; if it is not, ParseState returns an empty State.
inline constexpr std::string_view kMagic = "PELKCARD 1";

// Tab, line ends and '%' as %XX, so that any UID fits a line.
std::string Escape(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

// Fails on a '%' followed by fewer than two characters or by non-hex digits. For example, "a%09b"
// gives a tab between a and b, while "a%0" and "a%" return false.
bool UnescapeTo(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
    if (ec != std::errc() || p != s.data() + i + 3) return false;
    out += char(v);
    i += 2;
  }
  return true;
}

// The digits must fill the whole field, so trailing junk is rejected.
bool Hex(std::string_view s, uint64_t& v) {
  if (s.empty() || s.size() > 16) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string HexOf(uint64_t v) {
  char buf[17];
  auto [p, ec] = std::to_chars(buf, buf + 16, v, 16);
  (void)ec;
  // Left-pads to a fixed 16 digits; for example, 0xab gives "00000000000000ab".
  return std::string(16 - size_t(p - buf), '0') + std::string(buf, p);
}

}  // namespace

std::string StatePath(const std::string& dataFile) { return dataFile + ".card"; }

State ParseState(std::string_view bytes) {
  State state;
  size_t start = 0;
  bool first = true;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    // Past the last line this exceeds bytes.size(), which ends the loop, so a trailing newline
    // adds no empty line.
    start = end + 1;
    if (first) {
      first = false;
      if (line != kMagic) return state;  // not ours: knows nothing
      continue;
    }
    if (line.substr(0, 4) == "DIR\t") {
      std::string dir;
      if (UnescapeTo(line.substr(4), dir)) state.dir = dir;
      continue;
    }
    std::string_view f[5];
    size_t n = 0, pos = 0;
    while (n < 5) {
      const size_t tab = line.find('\t', pos);
      f[n++] = line.substr(pos, tab == std::string_view::npos ? std::string_view::npos : tab - pos);
      if (tab == std::string_view::npos) break;
      pos = tab + 1;
    }
    // Exactly five fields are required: fewer leaves n below five, and a sixth tab shows up after
    // the fifth field.
    if (n != 5 || line.find('\t', pos) != std::string_view::npos) continue;
    StateEntry e;
    if (!UnescapeTo(f[0], e.uid) || e.uid.empty() || !Hex(f[1], e.nameKey) || !Hex(f[2], e.recordHash) ||
        !UnescapeTo(f[3], e.file) || !Hex(f[4], e.fileHash))
      continue;
    // A file name is a plain name inside the vdir.
    if (e.file.find('/') != std::string::npos || e.file == "." || e.file == "..") continue;
    state.entries.push_back(std::move(e));
  }
  return state;
}

std::string SerialiseState(const State& state) {
  std::string out(kMagic);
  out += '\n';
  // An empty dir writes no DIR line, which reads back as an empty dir.
  if (!state.dir.empty()) out += "DIR\t" + Escape(state.dir) + '\n';
  for (const StateEntry& e : state.entries) {
    out += Escape(e.uid);
    out += '\t';
    out += HexOf(e.nameKey);
    out += '\t';
    out += HexOf(e.recordHash);
    out += '\t';
    out += Escape(e.file);
    out += '\t';
    out += HexOf(e.fileHash);
    out += '\n';
  }
  return out;
}

int FindUid(const State& state, std::string_view uid) {
  for (size_t i = 0; i < state.entries.size(); ++i)
    if (state.entries[i].uid == uid) return int(i);
  return -1;
}

}  // namespace card
