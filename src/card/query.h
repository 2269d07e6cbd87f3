// mutt's query_command: a status line, then "e-mail<TAB>name<TAB>other" per
// address whose name, first name, town or e-mail holds the text.
#pragma once

#include <string>
#include <string_view>

#include "store/address_list.h"

namespace card {

// The output (UTF-8) and the number of addresses found. Addresses without
// an e-mail address are left out: mutt cannot use them. text is UTF-8.
std::string QueryAddresses(const store::AddressList& list, std::string_view text, bool english, int* found);

}  // namespace card
