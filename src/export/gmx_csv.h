// The CSV address book of the GMX web mailer.
#pragma once

#include <string>
#include <string_view>

#include "store/address_list.h"

namespace exports {

// Column names and one row per address (all of them, no group filter), every
// field in quotes, lines ending in CR LF, code page 850.
std::string GmxCsv(const store::AddressList& list);

// text in quote characters, a quote inside it doubled.
std::string GmxField(std::string_view text);

}  // namespace exports
