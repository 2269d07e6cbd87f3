/*
 * Builds the table of the 18 edit-form fields. Each entry ties a position, a width and a
 * conversion to getter and setter functions made for one AddressRecord member. F instantiates Get
 * and Set from a member pointer and takes the width from that member's kCapacity, so a field is
 * never wider than the record can hold. FormFields builds the table on its first call and returns
 * the same static array after that.
 */
#include "edit/form_fields.h"

#include "store/address_record.h"

namespace edit {

namespace {

using store::AddressRecord;

template <auto Member>
std::string Get(const AddressRecord& r) {
  return (r.*Member).get();
}

// Cut to the capacity; the bytes behind the text are zeroed so that files
// hold no remains of an older, longer value.
template <auto Member>
void Set(AddressRecord& r, std::string_view text) {
  (r.*Member).assign_clean(text);
}

template <auto Member>
constexpr FormField F(int x, int y, Conversion c) {
  // The width comes from the member's capacity, so changing a record field's size also changes the
  // form field's width.
  return FormField{x, y, int(std::remove_reference_t<decltype(AddressRecord{}.*Member)>::kCapacity), c,
                   &Get<Member>, &Set<Member>};
}

}  // namespace

const std::array<FormField, kFormFields>& FormFields() {
  // The order here is the Tab order of RunAddressForm. Land and PLZ share row 5, with PLZ starting
  // at column 17.
  static const std::array<FormField, kFormFields> fields = {
      F<&AddressRecord::Name>(9, 2, Conversion::Capitalize),
      F<&AddressRecord::Vorname>(9, 3, Conversion::Capitalize),
      F<&AddressRecord::Strasse>(9, 4, Conversion::Capitalize),
      F<&AddressRecord::Land>(9, 5, Conversion::Raise),
      F<&AddressRecord::PLZ>(17, 5, Conversion::None),
      F<&AddressRecord::Ort>(9, 6, Conversion::Capitalize),
      F<&AddressRecord::Telefon1>(46, 2, Conversion::None),
      F<&AddressRecord::TelefonK1>(46, 3, Conversion::None),
      F<&AddressRecord::Telefon2>(46, 4, Conversion::None),
      F<&AddressRecord::TelefonK2>(46, 5, Conversion::None),
      F<&AddressRecord::Telefon3>(46, 6, Conversion::None),
      F<&AddressRecord::TelefonK3>(46, 7, Conversion::None),
      F<&AddressRecord::Fax>(46, 8, Conversion::None),
      F<&AddressRecord::Geboren>(9, 8, Conversion::Date),
      F<&AddressRecord::eMail>(9, 10, Conversion::None),
      F<&AddressRecord::User0>(9, 11, Conversion::None),
      F<&AddressRecord::User1>(9, 12, Conversion::None),
      F<&AddressRecord::User2>(41, 12, Conversion::None),
  };
  return fields;
}

}  // namespace edit
