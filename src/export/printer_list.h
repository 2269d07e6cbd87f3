// What goes to the printer: the current address, and the address list with
// page headers, DRUCKERPELKP addresses a page. Umlauts per DRUCKERNOUMLAUT.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace store {
struct AddressList;
struct AddressRecord;
}

namespace exports {

// The printed form of one address, after codes (DRUCKERCODELISTE).
std::string PrintedAddressText(const store::AddressRecord& r, std::string_view codes);

// The header of page `page`: two empty lines, the title with the date and
// time ("06.12.2001 09:05:07") and the page number, a line holding CR.
std::string PageHeader(std::string_view dateTime, int page);

// The printed list: codes, the first page header, three lines per address of
// the group selection, a form feed and the next header after every perPage
// addresses, the closing form feed. stop is asked before each address and
// ends the list early when it answers true.
std::string PrintedListText(const store::AddressList& list, std::string_view codes, int perPage,
                            std::string_view dateTime, const std::function<bool()>& stop);

// Export entry 3: the current address to the printer.
void PrintAddress(const store::AddressList& list);
// Export entry 5: the list to the printer; Esc stops it after the address
// being printed.
void PrintAddressList(const store::AddressList& list);

}  // namespace exports
