// The data file as bytes: a header record and 464-byte address records.
// Pure: no screen, no files; the reader and writer with their windows are in
// app/data_file.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/address_list.h"
#include "store/data_file_bytes.h"

namespace store {

enum class LoadStatus {
  Ok,         // addresses (maybe none) loaded
  Empty,      // no bytes: the caller starts a new file
  ReadError,  // not whole records: nothing loaded, the file must stay as it is
};

struct LoadResult {
  LoadStatus status = LoadStatus::Ok;
  int64_t recordsInFile = 0;  // whole records in the bytes
  bool hadHeader = false;     // record 0 was a header
  // More addresses than MaxAddresses: only the first ones were loaded, and
  // writing the list back would lose the rest.
  bool truncated = false;
};

// Replaces the list by the records of bytes: header (or a fresh one for a
// headerless file) in slot 0, at most MaxAddresses addresses, each
// normalised, then sorted. spinner is called before each record read while
// AddressCount is a multiple of 20 (the reader's progress display).
// fileSize is the size of the whole file when bytes hold only its start
// (at least kMaxFileRecords records of it); the status and the truncation
// are judged on it.
LoadResult LoadAddresses(AddressList& list, std::string_view bytes, const std::function<void()>& spinner = {},
                         std::optional<uint64_t> fileSize = std::nullopt);
// The same on a block the list takes over: the records are normalised where
// they lie and the slots point into the block.
LoadResult LoadAddresses(AddressList& list, DataFileBytes bytes, const std::function<void()>& spinner = {},
                         std::optional<uint64_t> fileSize = std::nullopt);

// Records the list can take from a file: the header and MaxAddresses
// addresses. Bytes beyond them need not be read.
inline constexpr size_t kMaxFileRecords = static_cast<size_t>(MaxAddresses) + 1;

// A fresh HeaderRecord in slot 0 (allocated if needed), then the bytes of
// slots 0..AddressCount.
std::string SerialiseAddresses(AddressList& list);

// The list of a new data file: one sample own address (Land "D"), the header
// in slot 0, JumpMarks cleared, DataModified set.
void StartNewList(AddressList& list);

}  // namespace store
