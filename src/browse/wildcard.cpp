#include "browse/wildcard.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace browse {

namespace {

constexpr char kStar = '*';
constexpr char kOne = '?';

bool IsWildcard(char c) { return c == kStar || c == kOne; }

// One-byte counters that stop at 255 instead of wrapping: a distance that
// large is "too far" for any tolerance, and a wrapped one would pass as near.
uint8_t Add(uint8_t a, int b) { return static_cast<uint8_t>(std::min(int(a) + b, 255)); }

// The row of counters; field texts are short, so the usual case needs no
// allocation.
class Row {
 public:
  explicit Row(size_t n) {
    if (n > small_.size()) big_.resize(n);
    data_ = n > small_.size() ? big_.data() : small_.data();
  }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;
  uint8_t& operator[](size_t j) { return data_[j]; }

 private:
  std::array<uint8_t, 257> small_;
  std::vector<uint8_t> big_;
  uint8_t* data_;
};

}  // namespace

int WildcardDistance(uint8_t k, std::string_view pattern, std::string_view text) {
  const size_t m = pattern.size();
  const size_t n = text.size();
  if (m > 20000) return 1;

  // Pattern and text are 1-based below, as the rows count them.
  auto P = [&](size_t i) { return pattern[i - 1]; };
  auto T = [&](size_t j) { return text[j - 1]; };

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

  Row D(n + 1);
  int rowMin = 0;
  if (m == 0) {
    for (size_t j = 0; j <= n; ++j) D[j] = 1;
  } else if (P(1) == kStar) {
    for (size_t j = 0; j <= n; ++j) D[j] = 0;
  } else {
    D[0] = 1;
    int c = P(1) == kOne ? 0 : 1;
    for (size_t j = 1; j <= n; ++j) {
      if (T(j) == P(1)) c = 0;
      D[j] = Add(0, int(j - 1) + c);
    }
    // The counters only grow to the right of the second one.
    rowMin = std::min({int(D[0]), n >= 1 ? int(D[1]) : 1, n >= 2 ? int(D[2]) : 1});
  }

  for (size_t i = 2; i <= m && rowMin <= k; ++i) {
    const char p = P(i);
    const int matchCost = IsWildcard(p) ? 0 : 1;
    const int skipCost = p == kStar ? 0 : 1;
    const int extraCost = p == kStar ? 0 : 1;
    uint8_t diagonal = D[0];  // old D[j-1]
    D[0] = Add(D[0], skipCost);
    rowMin = D[0];
    for (size_t j = 1; j <= n; ++j) {
      const uint8_t above = D[j];  // old D[j]
      const uint8_t viaMatch = Add(diagonal, T(j) == p ? 0 : matchCost);
      const uint8_t viaSkip = Add(above, skipCost);
      const uint8_t viaExtra = Add(D[j - 1], extraCost);
      D[j] = std::min({viaMatch, viaSkip, viaExtra});
      diagonal = above;
      rowMin = std::min(rowMin, int(D[j]));
    }
  }

  if (rowMin <= k && D[n] <= k) return D[n];
  return kTooFar;
}

}  // namespace browse
