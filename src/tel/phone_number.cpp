/*
 * Reduces stored telephone numbers to their digits, for phone-book output and caller-id matching,
 * and tests whether the current address has a given number.
 */
#include "tel/phone_number.h"

#include "store/address_list.h"

namespace tel {

namespace {

constexpr size_t kMaxNumber = 30;
constexpr size_t kMaxCallerDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NormalizeNumber(std::string_view number) {
  number = number.substr(0, kMaxNumber);
  // For example, "#9 030-1234" loses "#9" and gives "0301234". A lone "#" leaves nothing.
  if (!number.empty() && number.front() == '#') number.remove_prefix(number.size() < 2 ? number.size() : 2);
  std::string digits;
  for (char c : number)
    if (IsDigit(c)) digits += c;
  return digits;
}

std::string CallerDigits(std::string_view number) {
  std::string digits;
  for (char c : number) {
    if (!IsDigit(c)) continue;
    // Scanning stops at the fifteenth digit, so any later digits are ignored.
    if (digits.size() == kMaxCallerDigits) break;
    digits += c;
  }
  return digits;
}

bool TestTelephone(const store::AddressList& list, int n) {
  // An index outside 1..AddressCount, such as 0 in an empty list, means there is no current
  // address.
  if (list.CurrentIndex < 1 || list.CurrentIndex > list.AddressCount) return false;
  const store::AddressRecord& r = list.Slot(list.CurrentIndex);
  switch (n) {
    case 1: return !r.Telefon1.empty();
    case 2: return !r.Telefon2.empty();
    case 3: return !r.Telefon3.empty();
    default: return false;
  }
}

}  // namespace tel
