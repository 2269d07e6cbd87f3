// The wildcard comparison of the global search: an edit distance between a
// pattern and a whole text, in which '*' stands for any run of characters
// (also none) and '?' for exactly one.
#pragma once

#include <cstdint>
#include <string_view>

namespace browse {

inline constexpr int kTooFar = 255;

// Number of differences (0..k) between the whole text and the pattern, or
// kTooFar when the text is further away than k. Bytes are compared as they
// are; callers upper-case both sides first.
int WildcardDistance(uint8_t k, std::string_view pattern, std::string_view text);

}  // namespace browse
