// Reading and writing the data file with their windows. The console is
// flushed at each turn of the read spinner and once the write box is up, so
// that the windows show while the work goes on.
#pragma once

namespace store {
struct AddressList;
}

namespace core {

// Fills the list from its DataFileName: the start-up banner, the
// progress window, the new-file window for a missing or empty file, the
// warning for a file holding more addresses than the list keeps (the run is
// then read-only). A file that cannot be read shows "[Lese Fehler]" and ends
// the program (platform::RuntimeError with code 0) without writing anything.
void ReadAddressFile(store::AddressList& list);

// Writes header and all addresses to the list's DataFileName as an atomic
// replacement, then deletes the journal; with release the records are freed
// afterwards. In read-only mode nothing is written (and the journal is kept);
// the result says whether the file was written, so that callers clear
// DataModified only then. Fatal errors end the program.
bool WriteAddressFile(store::AddressList& list, bool release);

}  // namespace core
