// International prefixes by country code, from the side file VORWAHL.PLK in
// the program directory: one "CODE PREFIX" per line, ";" starts a comment.
#pragma once

#include <string>
#include <string_view>

namespace tel {

// The prefix for countryCode (at most 10 characters looked at) with one blank
// appended, at most 10 characters; empty when the file is missing or
// unreadable or holds no entry for the code. Callers trim it.
std::string LookupCountryPrefix(std::string_view countryCode);

// The same over the bytes of a prefix file.
std::string LookupCountryPrefixIn(std::string_view fileBytes, std::string_view countryCode);

}  // namespace tel
