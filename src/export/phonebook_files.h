// The telephone books of other programs: the caller-id program, CapiTel and
// FaxWorks. Every address, no group filter; lines end in CR LF.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/address_list.h"

namespace exports {

struct PhoneBookSettings {
  std::string exportPrefix;  // CALLERIDEXPORTPREFIX, in front of every CallerID line
  std::string areaCode;      // CALLERIDVORWAHL, in front of local numbers
  // International prefix of a country code (untrimmed, empty when unknown).
  std::function<std::string(std::string_view land)> countryPrefix;
};

// Name, and " " + Vorname when there is one.
std::string PhoneBookName(const store::AddressRecord& r);

// What goes in front of the digits of telephone n (1..3) of r: the country's
// prefix for a foreign address, else the area code when the number as stored
// does not begin with "0".
std::string TelephonePrefix(const store::AddressRecord& r, int n, const PhoneBookSettings& settings);

std::string CallerIdBook(const store::AddressList& list, const PhoneBookSettings& settings);
std::string CapiTelBook(const store::AddressList& list, const PhoneBookSettings& settings);
// Only addresses with a fax number; fields as stored.
std::string FaxWorksBook(const store::AddressList& list);

}  // namespace exports
