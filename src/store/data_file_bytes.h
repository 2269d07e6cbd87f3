// The bytes of a data file as one block, read with one read call: the list
// keeps its records in this block (see LoadAddresses), so nothing is copied.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/page_block.h"

namespace store {

struct DataFileBytes {
  platform::PageBlock data;
  size_t size = 0;

  std::string_view view() const { return {reinterpret_cast<const char*>(data.get()), size}; }
  // A block holding a copy of bytes.
  static DataFileBytes Copy(std::string_view bytes);
};

// At most maxBytes from the start of the file at path. A regular file is
// read with one read call into a block of its size; other files are read in
// pieces. On failure false and *error = DOS number; a directory fails with 5.
bool ReadDataFileBytes(const std::string& path, size_t maxBytes, DataFileBytes& out, int* error = nullptr);

}  // namespace store
