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

// The shared journal of the data file: "Pelk.$$$" in the program directory
// for the default data file (Pelk.DAT there, or no DataFileName of the list
// yet), else beside the data file, its own name + ".$$$": a copy working on
// another file must never be offered, or delete, the unsaved work of this one.
// When no new name can be made in that folder, the journal lives in the state
// folder (platform::StateDir), named after the data file's full path.
std::string SharedJournalPath(const AddressList& list);

// The journal this process writes: the shared one, or after
// UsePrivateJournal its own, the shared name + "." + its process id. A second
// copy that writes beside the lock holder keeps its edits there, so that the
// other copy's save, which deletes the shared journal, does not take them.
std::string JournalPath(const AddressList& list);
void UsePrivateJournal(bool on);
bool UsesPrivateJournal();

// Journals of copies that ended without writing: the shared one (unless this
// process writes a private one) and the private ones whose process is gone.
std::vector<std::string> LeftJournals(const AddressList& list);

// Appends one record, fsynced before returning. A failure throws
// platform::RuntimeError (the program ends with the runtime error report).
// Does nothing in read-only mode: the journal belongs to the copy that holds
// the lock.
void AppendJournal(const AddressList& list, const AddressRecord& record);
// Deletes the journal once the data file holds its records; a missing journal
// is no error. Records set aside with KeepInJournal are written back instead.
// Does nothing in read-only mode, for the same reason.
void DeleteJournal(const AddressList& list);
bool JournalExists(const AddressList& list);

// Records that the list could not take: they stay in this process's journal
// over every write of the data file, for the next start.
void KeepInJournal(std::vector<AddressRecord> records);
size_t KeptInJournal();

// The whole records found in a journal's bytes, each normalised; header
// records are skipped. A torn last record (a crash in the middle of an
// append) is dropped.
std::vector<AddressRecord> JournalRecords(std::string_view bytes);

// Appends one record to a file of records and fsyncs it (and, for a new file,
// its directory). The file is opened as a side file (platform/side_files.h):
// no symbolic link is followed, a new one takes the data file's permissions.
// A link or FIFO found at the name is removed (never what it points to) and
// replaced by a file of our own.
// A torn record left at the end by an earlier crash is cut off first, so that
// the file stays a sequence of whole records. With keepMode a write-protected
// file is write-protected again afterwards. Throws platform::RuntimeError on
// failure.
void AppendRecordToFile(const std::string& path, const AddressRecord& record, bool keepMode = false);
// The same for several records, in one write.
void AppendRecordsToFile(const std::string& path, const std::vector<AddressRecord>& records, bool keepMode = false);

}  // namespace store
