// The 18 fields of the edit form in their order, with their places in the
// address window (window-relative to its inside) and widths.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace store {
struct AddressRecord;
}

namespace edit {

enum class Conversion { None, Capitalize, Raise, Date };

struct FormField {
  int x, y, w;
  Conversion conversion;
  std::string (*get)(const store::AddressRecord&);
  void (*set)(store::AddressRecord&, std::string_view);
};

inline constexpr int kFormFields = 18;
// Entry 0 is field 1 (Name), entry 17 field 18 (User2).
const std::array<FormField, kFormFields>& FormFields();

}  // namespace edit
