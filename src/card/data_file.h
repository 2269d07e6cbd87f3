// The data file as Pelkcard reads and writes it: the instance lock of Pelk,
// the journal before the write, the atomic replace, the read-only attribute.
#pragma once

#include <string>
#include <vector>

#include "store/address_list.h"

namespace card {

enum class LoadStatus { Ok, Missing, ReadError };

// Reads the data file into list (sorted). A missing or empty file gives an
// empty list and Missing; a file that is not whole records gives ReadError;
// more than MaxAddresses addresses sets list.ReadOnlyMode.
LoadStatus LoadDataFile(const std::string& path, store::AddressList& list);

// Holds Pelk's instance lock while changes are made; refuses when Pelk (or
// another Pelkcard) holds it, or when a journal of an interrupted Pelk run
// waits to be recovered.
class WriteSession {
 public:
  // "" when writing may go ahead, else the reason in one line (UTF-8, like every
  // message of Pelkcard: it goes to the terminal beside file names from the command line).
  std::string Begin(const store::AddressList& list, bool english);
  ~WriteSession();

 private:
  bool held_ = false;
};

// Journal first (the changed records, one fsync), then the whole file replaced
// atomically, read-only attribute set, journal deleted. "" on success, else
// the reason; the old file is then untouched.
std::string SaveDataFile(store::AddressList& list, const std::vector<store::AddressRecord>& changed, bool english);

}  // namespace card
