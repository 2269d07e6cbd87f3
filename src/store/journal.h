// The journal "Pelk.$$$": every saved edit and new address is appended at
// once, so that the work since the last write of the data file survives a
// crash. A successful write of the data file deletes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/address_record.h"

namespace store {

struct AddressList;

inline constexpr std::string_view kJournalName = "Pelk.$$$";

// "Pelk.$$$" in the program directory for the default data file (Pelk.DAT
// there, or no DataFileName of the list yet). Another data file keeps its journal beside
// it, its own name + ".$$$": a copy working on another file must never be
// offered, or delete, the unsaved work of this one.
std::string JournalPath(const AddressList& list);

// Appends one record, fsynced before returning. A failure throws
// platform::RuntimeError (the program ends with the runtime error report).
// Does nothing in read-only mode: the journal belongs to the copy that holds
// the lock.
void AppendJournal(const AddressList& list, const AddressRecord& record);
// Deletes the journal; a missing journal is no error. Does nothing in
// read-only mode, for the same reason.
void DeleteJournal(const AddressList& list);
bool JournalExists(const AddressList& list);

// The whole records found in a journal's bytes, each normalised; header
// records are skipped. A torn last record (a crash in the middle of an
// append) is dropped.
std::vector<AddressRecord> JournalRecords(std::string_view bytes);

// Appends one record to a file of records and fsyncs it (and, for a new file,
// its directory). A torn record left at the end by an earlier crash is cut
// off first, so that the file stays a sequence of whole records. Throws
// platform::RuntimeError on failure.
void AppendRecordToFile(const std::string& path, const AddressRecord& record);

}  // namespace store
