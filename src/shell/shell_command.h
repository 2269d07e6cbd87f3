// The argument vector of a shell-menu entry: the program, then its parameter
// words, placeholders replaced by fields of the current address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {
struct AddressRecord;
}

namespace shell {

// The field a placeholder word stands for (%N, %V, %S, %L, %P, %O, %F1, %F2,
// %F3, %F, %G, %E, %U0, %U1, %U2, any letter case); nullptr for other words.
// Only words of at most three characters are placeholders.
std::optional<std::string> PlaceholderValue(std::string_view word, const store::AddressRecord& r);

// Program first, then one argument per blank-separated word of the entry,
// each placeholder replaced by its field as stored (an empty field gives an
// empty argument). Letter case is kept. Empty for an entry without a program.
std::vector<std::string> ShellArguments(std::string_view entry, const store::AddressRecord& r);

}  // namespace shell
