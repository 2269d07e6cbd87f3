// The journal reader on any bytes: whole records out, every text within its
// capacity, nothing read past the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto records = store::JournalRecords(bytes);
  if (records.size() > size / store::kRecordSize) std::abort();
  for (const auto& r : records) {
    if (r.Name.len > 30 || r.User0.len > 55 || r.Land.len > 3 || r.MemoDatei.len > 12) std::abort();
    if (store::IsHeader(r)) std::abort();
  }
  return 0;
}
