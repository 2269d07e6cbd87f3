// Word capitalisation of names, streets and cities (GROSSBUCHSTABE).
#pragma once

#include <string>
#include <string_view>

namespace edit {

// Raises word starts; never lowers anything. Code page 850 bytes.
std::string CapitalizeWords(std::string_view text);

}  // namespace edit
