#include "store/data_file_codec.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace store {

LoadResult LoadAddresses(AddressList& list, std::string_view bytes, const std::function<void()>& spinner,
                         std::optional<uint64_t> fileSize) {
  return LoadAddresses(list, DataFileBytes::Copy(bytes), spinner, fileSize.value_or(bytes.size()));
}

LoadResult LoadAddresses(AddressList& list, DataFileBytes bytes, const std::function<void()>& spinner,
                         std::optional<uint64_t> fileSize) {
  LoadResult result;
  ReleaseAddresses(list);
  list.JumpMarks.fill(0);
  list.Slots[0] = std::make_unique<AddressRecord>(HeaderRecord());
  const uint64_t size = fileSize.value_or(bytes.size);
  if (size == 0) {
    result.status = LoadStatus::Empty;
    return result;
  }
  if (size % kRecordSize != 0) {
    // A torn or foreign file: read nothing rather than guess.
    result.status = LoadStatus::ReadError;
    return result;
  }
  result.recordsInFile = static_cast<int64_t>(size / kRecordSize);
  const size_t available = std::min(static_cast<size_t>(result.recordsInFile), bytes.size / kRecordSize);
  if (available < std::min(static_cast<size_t>(result.recordsInFile), kMaxFileRecords)) {
    // Fewer bytes than the file should have given: the file changed while read.
    result.status = LoadStatus::ReadError;
    return result;
  }
  // The records stay where they were read (the record is packed: any byte
  // is a place for it).
  static_assert(alignof(AddressRecord) == 1);
  AddressRecord* const records = reinterpret_cast<AddressRecord*>(bytes.data.get());
  size_t next = 0;  // record number in the file
  int32_t count = 0;
  while (next < available && count <= MaxAddresses) {
    if (count % 20 == 0 && spinner) spinner();
    AddressRecord& r = records[next];
    if (next == 0) {
      NormaliseRecord(r);  // the addresses are normalised by the sort's pass
      if (IsHeader(r)) {
        result.hadHeader = true;
        list.Slot(0) = r;
      } else {
        // An old headerless file: its first record is the first address.
        list.Slots[1] = RecordPtr::Lent(&r);
        ++count;
      }
    } else {
      list.Slots[static_cast<size_t>(count)] = RecordPtr::Lent(&r);
    }
    ++next;
    ++count;
  }
  list.Block = std::move(bytes.data);
  list.AddressCount = count - 1;
  result.truncated = next < static_cast<size_t>(result.recordsInFile);
  if (list.AddressCount > 0) NormaliseAndSortAddresses(list);
  return result;
}

std::string SerialiseAddresses(AddressList& list) {
  if (!list.Slots[0]) list.Slots[0] = std::make_unique<AddressRecord>();
  list.Slot(0) = HeaderRecord();
  std::string out;
  out.resize((static_cast<size_t>(list.AddressCount) + 1) * kRecordSize);
  for (int32_t i = 0; i <= list.AddressCount; ++i)
    std::memcpy(out.data() + static_cast<size_t>(i) * kRecordSize, &list.Slot(i), kRecordSize);
  return out;
}

void StartNewList(AddressList& list) {
  ReleaseAddresses(list);
  list.Slots[0] = std::make_unique<AddressRecord>(HeaderRecord());
  auto sample = std::make_unique<AddressRecord>();
  AddressRecord& r = *sample;
  r.Name.set("Mustermann");
  r.Vorname.set("Max");
  r.Strasse.set("Musterstr. 1");
  r.PLZ.set("12345");
  r.Ort.set("Musterstadt");
  r.Land.set("D");
  r.Telefon1.set("0123-456789");
  r.eMail.set("max@mustermann.de");
  r.Geboren.set("01.01.1970");
  list.Slots[1] = std::move(sample);
  list.AddressCount = 1;
  list.DataModified = true;
  list.JumpMarks.fill(0);
}

}  // namespace store
