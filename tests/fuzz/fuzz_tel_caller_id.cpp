// The caller announcement on any bytes, against a small list whose numbers
// and names come from the input too: a match always names an address of the
// list that fits the kind of match, and the last caller stays at 50 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "store/address_list.h"
#include "tel/caller_id.h"
#include "tel/phone_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto list = std::make_unique<store::AddressList>();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Input: announcement, then fields separated by 0x00: name, number, ...
  size_t cut = bytes.find('\0');
  std::string_view announcement = bytes.substr(0, cut);
  std::string_view rest = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
  for (auto& slot : list->Slots) {
    if (!slot) break;
    slot.reset();
  }
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  int32_t count = 0;
  while (!rest.empty() && count < 8) {
    size_t a = rest.find('\0');
    std::string_view name = rest.substr(0, a);
    rest = a == std::string_view::npos ? std::string_view() : rest.substr(a + 1);
    size_t b = rest.find('\0');
    std::string_view number = rest.substr(0, b);
    rest = b == std::string_view::npos ? std::string_view() : rest.substr(b + 1);
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(name);
    r->Telefon2.assign_clean(number);
    store::SetGruppen(*r, uint32_t(count % 3));
    list->Slots[size_t(++count)] = std::move(r);
  }
  list->AddressCount = count;
  list->CurrentIndex = count > 0 ? 1 : 0;
  list->GroupFilter = size % 2 ? store::kAllGroups : 1;

  tel::CallerMatch m = tel::FindLastCaller(*list, announcement);
  switch (m.kind) {
    case tel::CallerMatch::Number:
      if (m.index < 1 || m.index > count) std::abort();
      if (tel::CallerDigits(list->Slot(m.index).Telefon2.view()).empty()) std::abort();
      break;
    case tel::CallerMatch::Name:
      if (m.index < 1 || m.index > count) std::abort();
      if (!store::InGroupSelection(list->Slot(m.index), list->GroupFilter)) std::abort();
      break;
    default:
      if (m.index != 0) std::abort();
  }
  tel::SetLastCaller(announcement);
  if (tel::LastCaller().size() > tel::kMaxLastCaller) std::abort();
  return 0;
}
