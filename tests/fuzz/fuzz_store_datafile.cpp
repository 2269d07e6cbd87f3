// Any bytes as a data file: empty gives Empty, a size that is not a multiple
// of 464 a read error with nothing loaded; otherwise the list holds at most
// 9999 normalised, sorted addresses behind a header, and writing it back and
// reading that again gives the same records.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file_codec.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::string> Records(const std::string& image) {
  std::vector<std::string> out;
  for (size_t at = 0; at < image.size(); at += store::kRecordSize) out.push_back(image.substr(at, store::kRecordSize));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static store::AddressList list;  // 10000 slots: made once, reset every run
  store::ResetList(list);
  const store::LoadResult r = store::LoadAddresses(list, bytes);
  if (size == 0) {
    Check(r.status == store::LoadStatus::Empty && list.AddressCount == 0);
    return 0;
  }
  if (size % store::kRecordSize != 0) {
    Check(r.status == store::LoadStatus::ReadError && list.AddressCount == 0);
    return 0;
  }
  Check(r.status == store::LoadStatus::Ok);
  Check(list.AddressCount >= 0 && list.AddressCount <= store::MaxAddresses);
  Check(store::IsHeader(list.Slot(0)));
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    Check(list.Slots[static_cast<size_t>(i)] != nullptr);
    if (i > 1)
      Check(store::CompareKeys(store::CollationKey(list.Slot(i - 1).Name.view()),
                               store::CollationKey(list.Slot(i).Name.view())) <= 0);
  }
  for (int m = 1; m <= 7; ++m) {
    int32_t at = list.JumpMarks[static_cast<size_t>(m)];
    Check(at == 0 || store::JumpMarkOf(list.Slot(at)) == m);
  }
  // The searches must stay inside the list for any text.
  const std::string_view query = bytes.substr(0, 40);
  int32_t found = store::FindByPrefix(list, query);
  Check(found >= 0 && found <= list.AddressCount);
  found = store::FindByInitial(list, data[0]);
  Check(found >= 0 && found <= list.AddressCount);

  // Bytes that stop short of the size the file claims: a read error.
  if (size / store::kRecordSize < store::kMaxFileRecords) {
    const std::string before = store::SerialiseAddresses(list);
    const store::LoadResult shortRead =
        store::LoadAddresses(list, bytes, {}, uint64_t{size} + store::kRecordSize);
    Check(shortRead.status == store::LoadStatus::ReadError && list.AddressCount == 0);
    store::LoadAddresses(list, bytes);
    Check(store::SerialiseAddresses(list) == before);
  }

  const std::string image = store::SerialiseAddresses(list);
  Check(image.size() == (static_cast<size_t>(list.AddressCount) + 1) * store::kRecordSize);
  // Read back, the same records come out (equal keys may change places: the
  // sort is not stable).
  store::LoadAddresses(list, image);
  const std::string again = store::SerialiseAddresses(list);
  Check(Records(again) == Records(image));
  store::ResetList(list);
  return 0;
}
