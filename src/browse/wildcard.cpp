#include "browse/wildcard.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace browse {

namespace {

constexpr char kStar = '*';
constexpr char kOne = '?';
// The counters of a row are single bytes: at 255 they stop instead of
// wrapping, since a distance that large is too far for any tolerance.
constexpr int kCounterMax = 255;
// Field texts are at most 255 characters: their row needs no allocation.
constexpr size_t kSmallRow = 256 + 1;

bool IsWildcard(char c) { return c == kStar || c == kOne; }

// The row of pattern character p from the one before it, in place; gives the
// least counter of the new row. A match step costs 0 for a wildcard or an
// equal character, 1 otherwise; skipping p and an extra text character cost
// 0 for a star, 1 otherwise.
template <bool kSaturate>
int NextRow(uint8_t* D, std::string_view text, char p) {
  const int matchCost = IsWildcard(p) ? 0 : 1;
  const int step = p == kStar ? 0 : 1;
  auto limit = [](int v) { return kSaturate ? std::min(v, kCounterMax) : v; };
  int diagonal = D[0];          // old D[j-1]
  int left = limit(D[0] + step);  // new D[j-1]
  D[0] = static_cast<uint8_t>(left);
  int rowMin = left;
  for (size_t j = 1; j <= text.size(); ++j) {
    const int above = D[j];  // old D[j]
    const int v = limit(std::min(diagonal + (text[j - 1] == p ? 0 : matchCost), std::min(above, left) + step));
    D[j] = static_cast<uint8_t>(v);
    diagonal = above;
    left = v;
    rowMin = std::min(rowMin, v);
  }
  return rowMin;
}

}  // namespace

int WildcardDistance(uint8_t k, std::string_view pattern, std::string_view text) {
  const size_t m = pattern.size();
  const size_t n = text.size();
  if (m > 20000) return 1;

  // Pattern and text are 1-based below, as the rows count them.
  auto P = [pattern](size_t i) { return pattern[i - 1]; };
  auto T = [text](size_t j) { return text[j - 1]; };

  // Quick rejections, each only where the pattern position is no wildcard.
  if (k == 0 && m >= 1 && n >= 1 && !IsWildcard(P(1)) && P(1) != T(1)) return kTooFar;
  if (k == 1 && m >= 2 && n >= 2 && !IsWildcard(P(1)) && !IsWildcard(P(2))) {
    const bool p1 = P(1) == T(1) || P(1) == T(2);
    const bool p2 = P(2) == T(1) || P(2) == T(2);
    if (!p1 && !p2) return kTooFar;
  }
  const long stars = std::count(pattern.begin(), pattern.end(), kStar);
  const long surplus = long(m) - stars - long(n);
  if (surplus > k) return kTooFar;
  if (stars == 0 && surplus < -long(k)) return kTooFar;

  // One row of counters D[0..n]; a local pointer, so that the stores into
  // it are not taken to change anything else the loops read.
  uint8_t small[kSmallRow];
  std::vector<uint8_t> large;
  if (n + 1 > kSmallRow) large.resize(n + 1);
  uint8_t* const D = n + 1 > kSmallRow ? large.data() : small;

  int rowMin = 0;
  if (m == 0) {
    std::memset(D, 1, n + 1);
  } else if (P(1) == kStar) {
    std::memset(D, 0, n + 1);
  } else {
    D[0] = 1;
    int c = P(1) == kOne ? 0 : 1;
    for (size_t j = 1; j <= n; ++j) {
      if (T(j) == P(1)) c = 0;
      D[j] = static_cast<uint8_t>(std::min<size_t>(j - 1 + size_t(c), kCounterMax));
    }
    // The counters only grow to the right of the second one.
    rowMin = std::min({int(D[0]), n >= 1 ? int(D[1]) : 1, n >= 2 ? int(D[2]) : 1});
  }

  // Each row adds at most one to a counter, so below 255 characters in all
  // no counter can reach the limit and the rows need not check for it.
  const bool mayReachLimit = n + m > size_t(kCounterMax);
  for (size_t i = 2; i <= m && rowMin <= k; ++i)
    rowMin = mayReachLimit ? NextRow<true>(D, text, P(i)) : NextRow<false>(D, text, P(i));

  if (rowMin <= k && D[n] <= k) return D[n];
  return kTooFar;
}

}  // namespace browse
