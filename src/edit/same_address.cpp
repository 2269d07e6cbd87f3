/*
 * Tells whether two address records have the same text in all 18 form fields, comparing Name
 * through User2 one pair at a time by their views. The edit form uses the result to decide whether
 * to ask about saving or to log and journal a change.
 */
#include "edit/same_address.h"

#include "store/address_record.h"

namespace edit {

bool SameAddressText(const store::AddressRecord& a, const store::AddressRecord& b) {
  return a.Name.view() == b.Name.view() && a.Vorname.view() == b.Vorname.view() &&
         a.Strasse.view() == b.Strasse.view() && a.Land.view() == b.Land.view() &&
         a.PLZ.view() == b.PLZ.view() && a.Ort.view() == b.Ort.view() &&
         a.Telefon1.view() == b.Telefon1.view() && a.TelefonK1.view() == b.TelefonK1.view() &&
         a.Telefon2.view() == b.Telefon2.view() && a.TelefonK2.view() == b.TelefonK2.view() &&
         a.Telefon3.view() == b.Telefon3.view() && a.TelefonK3.view() == b.TelefonK3.view() &&
         a.Fax.view() == b.Fax.view() && a.Geboren.view() == b.Geboren.view() &&
         a.eMail.view() == b.eMail.view() && a.User0.view() == b.User0.view() &&
         a.User1.view() == b.User1.view() && a.User2.view() == b.User2.view();
}

}  // namespace edit
