/*
 * Builds the header record that leads a data file, and recognises one. Each text field of the
 * header holds its own capacity as decimal digits, and Kennung and Gruppen stay zero.
 */
#include "store/address_record.h"

namespace store {

AddressRecord HeaderRecord() {
  AddressRecord h{};
  h.Name.set(kHeaderName);
  h.Vorname.set("30");
  h.Strasse.set("30");
  h.PLZ.set("10");
  h.Ort.set("30");
  h.Land.set("3");
  h.Telefon1.set("20");
  h.Telefon2.set("20");
  h.Telefon3.set("20");
  h.TelefonK1.set("15");
  h.TelefonK2.set("15");
  h.TelefonK3.set("15");
  h.Fax.set("20");
  h.Geboren.set("10");
  h.User1.set("25");
  h.User2.set("25");
  h.User0.set("55");
  h.eMail.set("55");
  h.MemoDatei.set("12");
  return h;
}

// Only the prefix before the version number is compared, so a header naming another version still
// counts as one.
bool IsHeader(const AddressRecord& r) { return r.Name.view().starts_with(kHeaderMagic); }

}  // namespace store
