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
// Field texts are at most 255 characters: their rows need no allocation.
constexpr size_t kSmallRow = 256 + 1;

bool IsWildcard(char c) { return c == kStar || c == kOne; }

// The costs of one pattern character: a match step costs 0 for a wildcard or
// an equal character, 1 otherwise; skipping the pattern character and an
// extra text character cost 0 for a star, 1 otherwise.
struct Costs {
  explicit Costs(char p) : match(IsWildcard(p) ? 0 : 1), step(p == kStar ? 0 : 1) {}
  uint8_t match, step;
};

// The row of pattern character p from the row before it; gives the least
// counter of the new row. No counter may reach 255 (the caller checks).
int NextRow(const uint8_t* __restrict prev, uint8_t* __restrict cur, std::string_view text, char p) {
  const Costs c(p);
  int left = prev[0] + c.step;  // new D[j-1]
  cur[0] = static_cast<uint8_t>(left);
  int rowMin = left;
  for (size_t j = 1; j <= text.size(); ++j) {
    // Only the last term waits for the counter just made.
    const int fromAbove = std::min(prev[j - 1] + (text[j - 1] == p ? 0 : c.match), prev[j] + c.step);
    left = std::min(fromAbove, left + c.step);
    cur[j] = static_cast<uint8_t>(left);
    rowMin = std::min(rowMin, left);
  }
  return rowMin;
}

// The third row when the pattern starts with a star: the first row is all
// zeros, the second the cost of a match step of p2 at each position. No
// counter gets beyond 3.
int ThirdRowAfterStar(uint8_t* __restrict D, std::string_view text, char p2, char p3) {
  const Costs c2(p2), c3(p3);
  int above = c2.step;  // the second row's D[j], from D[0]
  int left = above + c3.step;
  D[0] = static_cast<uint8_t>(left);
  int rowMin = left;
  for (size_t j = 1; j <= text.size(); ++j) {
    const char t = text[j - 1];
    const int diagonal = above;
    above = t == p2 ? 0 : c2.match;
    const int fromAbove = std::min(diagonal + (t == p3 ? 0 : c3.match), above + c3.step);
    left = std::min(fromAbove, left + c3.step);
    D[j] = static_cast<uint8_t>(left);
    rowMin = std::min(rowMin, left);
  }
  return rowMin;
}

// The same with every counter stopping at 255, for long texts.
int NextRowSaturating(const uint8_t* __restrict prev, uint8_t* __restrict cur, std::string_view text, char p) {
  const Costs c(p);
  auto limit = [](int v) { return static_cast<uint8_t>(std::min(v, kCounterMax)); };
  cur[0] = limit(prev[0] + c.step);
  int rowMin = cur[0];
  for (size_t j = 1; j <= text.size(); ++j) {
    const int v = std::min({prev[j - 1] + (text[j - 1] == p ? 0 : c.match), prev[j] + c.step, cur[j - 1] + c.step});
    cur[j] = limit(v);
    rowMin = std::min(rowMin, int(cur[j]));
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

  // The row D[0..n] and the one being made from it.
  uint8_t small[2][kSmallRow];
  std::vector<uint8_t> large;
  uint8_t* D = small[0];
  uint8_t* next = small[1];
  if (n + 1 > kSmallRow) {
    large.resize(2 * (n + 1));
    D = large.data();
    next = D + n + 1;
  }

  int rowMin = 0;
  size_t row = 2;  // the pattern position of the next row
  if (m == 0) {
    std::memset(D, 1, n + 1);
  } else if (P(1) == kStar && m == 1) {
    std::memset(D, 0, n + 1);
  } else if (P(1) == kStar && (m == 2 || k == 0)) {
    // The first row is all zeros, so the second (always made, as the least
    // counter of the first is 0) is simply the cost of a match step at each
    // position; written at once, it leaves the first unstored.
    const Costs c(P(2));
    D[0] = c.step;
    rowMin = c.step;
    for (size_t j = 1; j <= n; ++j) {
      const uint8_t v = T(j) == P(2) ? 0 : c.match;
      D[j] = v;
      rowMin = std::min(rowMin, int(v));
    }
    row = 3;
  } else if (P(1) == kStar) {
    // As above, and the second row's counters are at most 1, so with a
    // tolerance of at least 1 the third row always follows: it is made
    // straight from the text, the second row worked out on the way.
    rowMin = ThirdRowAfterStar(D, text, P(2), P(3));
    row = 4;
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
  // no counter can reach the limit.
  const bool mayReachLimit = n + m > size_t(kCounterMax);
  for (; row <= m && rowMin <= k; ++row) {
    rowMin = mayReachLimit ? NextRowSaturating(D, next, text, P(row)) : NextRow(D, next, text, P(row));
    std::swap(D, next);
  }

  if (rowMin <= k && D[n] <= k) return D[n];
  return kTooFar;
}

}  // namespace browse
