// The jump to the address of the last caller. LastCaller announces a call as
// the caller's number and/or name followed by the word "calling"; nothing in
// this program fills it yet, so the jump normally finds no caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store {
struct AddressList;
}

namespace tel {

inline constexpr size_t kMaxLastCaller = 50;

// The announcement of the last call (main thread only).
const std::string& LastCaller();
// Stores text cut to 50 characters.
void SetLastCaller(std::string_view text);

struct CallerMatch {
  enum Kind {
    NoCaller,  // no "calling" in the announcement
    Empty,     // nothing before "calling"
    Number,    // a telephone number equals the caller's digits
    Name,      // the last word of the caller text begins an address's name
    NotFound,
  };
  Kind kind = NoCaller;
  int32_t index = 0;  // the address found (Number, Name)
};

// Looks the announcement up: first the numbers of every address (digits of
// Telefon1..3 equal to the whole caller text), then the last word of the
// caller text as a name prefix within the group selection.
CallerMatch FindLastCaller(const store::AddressList& list, std::string_view announcement);

// Alt-J: makes the caller's address the current one and redraws the main
// display, or shows why not.
void JumpToLastCaller(store::AddressList& list);

}  // namespace tel
