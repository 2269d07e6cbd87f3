// WildcardDistance on any pattern and text: byte 0 gives the tolerance (and
// whether to fold the bytes into a four-letter alphabet), a 0xFF byte splits
// pattern from text. The result must be what the plain edit
// distance with '*' (any run) and '?' (one character) gives, without the
// shortcuts: that distance when it is at most k, 255 otherwise; and 0 exactly
// when the text fits the pattern as a glob.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "browse/wildcard.h"

namespace {

int FullDistance(std::string_view p, std::string_view t) {
  const size_t m = p.size(), n = t.size();
  std::vector<int> prev(n + 1), row(n + 1);
  // Row 0: the empty pattern needs every text character inserted.
  for (size_t j = 0; j <= n; ++j) prev[j] = int(j);
  for (size_t i = 1; i <= m; ++i) {
    const char c = p[i - 1];
    const bool star = c == '*', one = c == '?';
    row[0] = prev[0] + (star ? 0 : 1);
    for (size_t j = 1; j <= n; ++j) {
      const int match = prev[j - 1] + ((t[j - 1] == c || star || one) ? 0 : 1);
      const int skip = prev[j] + (star ? 0 : 1);
      const int extra = row[j - 1] + (star ? 0 : 1);
      row[j] = std::min({match, skip, extra});
    }
    std::swap(prev, row);
  }
  return prev[n];
}

bool Glob(std::string_view p, std::string_view t) {
  // Classic backtracking over the last star.
  size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (j < t.size()) {
    if (i < p.size() && p[i] == '*') {
      star = i++;
      mark = j;
    } else if (i < p.size() && (p[i] == '?' || p[i] == t[j])) {
      ++i;
      ++j;
    } else if (star != std::string_view::npos) {
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i] == '*') ++i;
  return i == p.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t k = data[0] % 4;
  std::string bytes(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 300));
  // Bit 2 of byte 0: every byte becomes one of A, B, '*', '?', so that
  // random input is mostly near matches rather than far misses.
  if (data[0] & 4)
    for (char& c : bytes)
      if (c != '\xFF') c = "AB*?"[uint8_t(c) % 4];
  const std::string_view rest(bytes);
  const size_t split = rest.find('\xFF');
  const std::string_view pattern = rest.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

  const int got = browse::WildcardDistance(k, pattern, text);
  if (pattern.empty()) {
    // An empty pattern counts as one difference from a text of at most k
    // characters; a longer text is too far by its length alone.
    if (got != (k >= 1 && text.size() <= k ? 1 : browse::kTooFar)) std::abort();
    return 0;
  }
  const int full = FullDistance(pattern, text);
  if (got != (full <= k ? full : browse::kTooFar)) std::abort();
  if ((got == 0) != Glob(pattern, text)) std::abort();
  return 0;
}
