// The SQL script that recreates the table Pelk with every address, for
// MySQL and MariaDB (code page 850 announced to the server).
#pragma once

#include <string>
#include <string_view>

#include "store/address_list.h"

namespace exports {

// The whole script, lines ending in CR LF.
std::string SqlScript(const store::AddressList& list);

// A text as an SQL string: in single quotes, with a backslash before ', " and
// \ and NUL written as \0. Everything else, % and _ included, as it is.
std::string SqlText(std::string_view text);

// 'YYYY-MM-DD' for a birthday stored as DD.MM.YYYY that is a real date;
// NULL for an empty birthday or one that is not a date.
std::string SqlDate(std::string_view geboren);

}  // namespace exports
