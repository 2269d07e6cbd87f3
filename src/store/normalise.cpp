#include <cstring>

#include "store/address_list.h"

namespace store {
namespace {

template <size_t N>
void Clean(PString<N>& field) {
  if (field.len > N) field.len = static_cast<uint8_t>(N);
  std::memset(field.data + field.len, 0, N - field.len);
}

}  // namespace

// In place; the same as copying every text with its capacity into a zeroed
// record and copying Kennung and Gruppen along.
void NormaliseRecord(AddressRecord& r) {
  Clean(r.Name);
  Clean(r.Vorname);
  Clean(r.Strasse);
  Clean(r.PLZ);
  Clean(r.Ort);
  Clean(r.Land);
  Clean(r.Telefon1);
  Clean(r.Telefon2);
  Clean(r.Telefon3);
  Clean(r.TelefonK1);
  Clean(r.TelefonK2);
  Clean(r.TelefonK3);
  Clean(r.Fax);
  Clean(r.Geboren);
  Clean(r.User1);
  Clean(r.User2);
  Clean(r.User0);
  Clean(r.eMail);
  Clean(r.MemoDatei);
}

}  // namespace store
