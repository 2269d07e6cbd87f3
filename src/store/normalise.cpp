#include <cstring>

#include "store/address_list.h"

namespace store {
namespace {

template <size_t N>
void CopyField(PString<N>& to, const PString<N>& from) {
  to.set(from.view());
}

}  // namespace

void NormaliseRecord(AddressRecord& r) {
  AddressRecord n{};
  CopyField(n.Name, r.Name);
  CopyField(n.Vorname, r.Vorname);
  CopyField(n.Strasse, r.Strasse);
  CopyField(n.PLZ, r.PLZ);
  CopyField(n.Ort, r.Ort);
  CopyField(n.Land, r.Land);
  CopyField(n.Telefon1, r.Telefon1);
  CopyField(n.Telefon2, r.Telefon2);
  CopyField(n.Telefon3, r.Telefon3);
  CopyField(n.TelefonK1, r.TelefonK1);
  CopyField(n.TelefonK2, r.TelefonK2);
  CopyField(n.TelefonK3, r.TelefonK3);
  CopyField(n.Fax, r.Fax);
  CopyField(n.Geboren, r.Geboren);
  CopyField(n.User1, r.User1);
  CopyField(n.User2, r.User2);
  CopyField(n.User0, r.User0);
  CopyField(n.eMail, r.eMail);
  n.Kennung = r.Kennung;
  CopyField(n.MemoDatei, r.MemoDatei);
  std::memcpy(n.Gruppen, r.Gruppen, sizeof n.Gruppen);
  r = n;
}

}  // namespace store
