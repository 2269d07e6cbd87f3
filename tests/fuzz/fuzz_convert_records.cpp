// Any bytes as the start of an old data file or as one old record: the
// version number and the conversion of each layout never read outside the
// record and always give a normalised current record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/old_layouts.h"
#include "convert/version.h"
#include "store/address_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)convert::VersionFromBytes(bytes);
  for (auto v : {convert::OldVersion::V120, convert::OldVersion::V130, convert::OldVersion::V140,
                 convert::OldVersion::V150}) {
    const size_t n = convert::OldRecordSize(v);
    if (bytes.size() < n) continue;
    const std::string_view old = bytes.substr(0, n);
    (void)convert::OldName(old);
    store::AddressRecord r = convert::ConvertRecord(old, v);
    store::AddressRecord copy = r;
    store::NormaliseRecord(copy);
    if (std::memcmp(&copy, &r, sizeof r) != 0) std::abort();
  }
  return 0;
}
