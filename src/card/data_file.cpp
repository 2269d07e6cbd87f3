#include "card/data_file.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/instance_lock.h"
#include "store/data_file_codec.h"
#include "store/journal.h"

namespace card {

namespace {

std::string Why(int error) {
  return std::string(std::strerror(error == 0 ? EIO : error));
}

}  // namespace

LoadStatus LoadDataFile(const std::string& path, store::AddressList& list) {
  list.DataFileName = path;
  std::string bytes;
  int error = 0;
  if (!platform::FileExists(path)) {
    store::LoadAddresses(list, "");
    return LoadStatus::Missing;
  }
  if (!platform::IsRegularFile(path) ||
      !platform::ReadFileStart(path, store::kMaxFileRecords * store::kRecordSize, bytes, &error))
    return LoadStatus::ReadError;
  const store::LoadResult r = store::LoadAddresses(list, bytes, {}, platform::FileSize(path));
  if (r.status == store::LoadStatus::ReadError) return LoadStatus::ReadError;
  if (r.truncated) list.ReadOnlyMode = true;
  return r.status == store::LoadStatus::Empty ? LoadStatus::Missing : LoadStatus::Ok;
}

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
  std::string records;
  records.reserve(changed.size() * store::kRecordSize);
  for (const store::AddressRecord& r : changed) records.append(reinterpret_cast<const char*>(&r), sizeof r);
  const std::string journal = store::JournalPath(list);
  if (!records.empty() && !platform::AppendToFile(journal, records)) {
    const int err = errno;
    return (english ? "Cannot write the journal " : "Kann das Journal nicht schreiben: ") + journal + " (" +
           Why(err) + ")";
  }
  if (!records.empty()) platform::SyncDirectoryOf(journal);
  const std::string bytes = store::SerialiseAddresses(list);
  int error = 0;
  const bool existed = platform::FileExists(list.DataFileName);
  if (existed) platform::SetArchive(list.DataFileName);
  if (!platform::ReplaceFileAtomically(list.DataFileName, bytes, &error)) {
    if (existed) platform::SetReadOnly(list.DataFileName);
    return (english ? "Cannot write " : "Kann nicht schreiben: ") + list.DataFileName + " (" + Why(errno) + ")";
  }
  platform::SetReadOnly(list.DataFileName);
  store::DeleteJournal(list);
  list.DataModified = false;
  return "";
}

}  // namespace card
