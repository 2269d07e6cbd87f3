/*
 * Loads the address data file into a store::AddressList and writes it back under an instance lock
 * and a journal. LoadDataFile first settles any interrupted rewrite, then reads the file in one
 * block and hands it to the store codec, switching the list to read-only when the file held more
 * records than fit. A WriteSession must get "" from Begin before SaveDataFile runs, because
 * SaveDataFile relies on Begin having found no journal. A save appends the changed records to the
 * journal, replaces the whole file, and deletes the journal only after the replace succeeded.
 */
#include "card/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/redo_file.h"
#include "store/data_file_bytes.h"
#include "store/data_file_codec.h"
#include "store/journal.h"

namespace card {

namespace {

// Turns an errno value into its message; 0 becomes EIO, so a failure that left errno unset still
// yields a non-empty reason.
std::string Why(int error) {
  return std::string(std::strerror(error == 0 ? EIO : error));
}

}  // namespace

LoadStatus LoadDataFile(const std::string& path, store::AddressList& list) {
  // Set before any early return, so Begin and SaveDataFile, which go by list.DataFileName, see
  // this path even when the file is missing.
  list.DataFileName = path;
  // Runs before the existence check, so a rewrite cut off earlier is finished or undone before the
  // file is looked at.
  platform::FinishInterruptedRewrite(path);
  int error = 0;
  if (!platform::FileExists(path)) {
    // A missing file loads as an empty list from empty input.
    store::LoadAddresses(list, "");
    return LoadStatus::Missing;
  }
  // One read straight into the block the list keeps its records in.
  const size_t limit = store::kMaxFileRecords * store::kRecordSize;
  store::DataFileBytes bytes;
  // A directory or other non-regular path is a read error, not a missing file.
  if (!platform::IsRegularFile(path) || !store::ReadDataFileBytes(path, limit, bytes, &error))
    return LoadStatus::ReadError;
  const std::optional<uint64_t> size = platform::FileSize(path);
  // A read that stopped short of the limit holds the whole file; one that reached the limit passes
  // the larger size on disk, so the codec learns the true length. E.g. a limit of 100 records and
  // a file of 150: bytes.size equals the limit and fileSize becomes 150 records' worth.
  const uint64_t fileSize = bytes.size < limit ? bytes.size : std::max<uint64_t>(size.value_or(0), bytes.size);
  const store::LoadResult r = store::LoadAddresses(list, std::move(bytes), {}, fileSize);
  if (r.status == store::LoadStatus::ReadError) return LoadStatus::ReadError;
  // Only part of such a file is in the list, so writing it back would lose addresses; read-only
  // mode blocks that in Begin.
  if (r.truncated) list.ReadOnlyMode = true;
  // An empty file is reported as Missing, like an absent one.
  return r.status == store::LoadStatus::Empty ? LoadStatus::Missing : LoadStatus::Ok;
}

// Checks run in this order: read-only list, lock, journal. held_ is set only after the lock step,
// so the destructor releases only a lock this session got past; a refusal for a waiting journal
// leaves the lock to the destructor.
std::string WriteSession::Begin(const store::AddressList& list, bool english) {
  if (list.ReadOnlyMode)
    return english ? "The data file holds more addresses than Pelk can keep; it is not written."
                   : "Die Datendatei hält mehr Adressen, als Pelk fassen kann; sie wird nicht geschrieben.";
  if (platform::AcquireInstanceLock(list.DataFileName))
    return english ? "Pelk is working on " + list.DataFileName + "; nothing was changed."
                   : std::string("Pelk arbeitet mit ") + list.DataFileName + "; nichts wurde geändert.";
  held_ = true;
  if (store::JournalExists(list))
    return english ? "A journal of an interrupted Pelk run waits in " + store::JournalPath(list) +
                         "; start Pelk first. Nothing was changed."
                   : "Ein Journal eines abgebrochenen Pelk-Laufs liegt in " + store::JournalPath(list) +
                         "; erst Pelk starten. Nichts wurde geändert.";
  return "";
}

WriteSession::~WriteSession() {
  if (held_) platform::ReleaseInstanceLock();
}

std::string SaveDataFile(store::AddressList& list, const std::vector<store::AddressRecord>& changed, bool english) {
  // All changed records in one append and one fsync: one fsync per record
  // would make an import of thousands of addresses take minutes. Begin made
  // sure that no journal was there, so there is no torn record to cut off.
  // The records lie one after the other as in the file: written from where they are.
  static_assert(sizeof(store::AddressRecord) == store::kRecordSize && alignof(store::AddressRecord) == 1);
  // Views the vector's elements directly as file bytes; the static_assert guarantees exactly
  // kRecordSize bytes per record with no padding. Three changed records give a view of 3 *
  // kRecordSize bytes.
  const std::string_view records(reinterpret_cast<const char*>(changed.data()), changed.size() * store::kRecordSize);
  const std::string journal = store::JournalPath(list);
  // With no changed records nothing is appended and the directory is not synced.
  if (!records.empty() && !platform::AppendToFile(journal, records)) {
    const int err = errno;
    return (english ? "Cannot write the journal " : "Kann das Journal nicht schreiben: ") + journal + " (" +
           Why(err) + ")";
  }
  // Syncs the directory so the journal entry survives a crash that comes before the data file is
  // replaced.
  if (!records.empty()) platform::SyncDirectoryOf(journal);
  const std::string bytes = store::SerialiseAddresses(list);
  int error = 0;
  const bool existed = platform::FileExists(list.DataFileName);
  if (existed) platform::SetArchive(list.DataFileName);
  if (!platform::ReplaceFileAtomically(list.DataFileName, bytes, &error)) {
    // After a failed replace the existing file is marked read-only again, as it is after a
    // successful write.
    if (existed) platform::SetReadOnly(list.DataFileName);
    return (english ? "Cannot write " : "Kann nicht schreiben: ") + list.DataFileName + " (" + Why(errno) + ")";
  }
  platform::SetReadOnly(list.DataFileName);
  // Deleted only once the new file is in place; a crash between the two leaves the journal, and
  // the next Begin refuses until it is dealt with.
  store::DeleteJournal(list);
  // Clearing DataModified marks the list as matching the file on disk.
  list.DataModified = false;
  return "";
}

}  // namespace card
