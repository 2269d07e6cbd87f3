// Telephone numbers as the programs that read a phone book need them: the
// digits alone, without the blanks, slashes and dashes the user typed.
#pragma once

#include <string>
#include <string_view>

namespace store {
struct AddressList;
}

namespace tel {

// Digits of a stored number (at most 30 characters are looked at): a leading
// "#" takes the character after it along, then only "0".."9" are kept.
std::string NormalizeNumber(std::string_view number);

// Every digit of a stored number, in order, at most 15: the form a caller id
// announces a number in.
std::string CallerDigits(std::string_view number);

// Keys 1-3 and the shifted digits: whether the current address has a
// telephone number n (1..3). Nothing dials, so this is all they do.
bool TestTelephone(const store::AddressList& list, int n);

}  // namespace tel
