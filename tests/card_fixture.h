// Address records and lists for the Pelkcard tests, texts given as UTF-8.
#pragma once

#include <memory>
#include <string>

#include "platform/cp850.h"
#include "store/address_list.h"

namespace cardtest {

// Turns test text into the CP850 bytes the record fields hold, so literals may be written with
// umlauts.
inline std::string Cp(const std::string& utf8) { return platform::Cp850FromUtf8(utf8); }

// Plain UTF-8 values for one address, which Record turns into a stored record.
struct Fields {
  // Every member has an initializer, so that designated initializers may leave any out.
  std::string name{}, vorname{}, strasse{}, plz{}, ort{}, land{};
  std::string tel1{}, tel2{}, tel3{}, k1{}, k2{}, k3{}, fax{}, geboren{};
  std::string user1{}, user2{}, user0{}, email{};
  uint32_t groups = 0;
  uint8_t kennung = 0;
  std::string memo{};
};

// Each text goes through Cp and then assign_clean. The groups go in as a bit mask through
// SetGruppen.
inline store::AddressRecord Record(const Fields& f) {
  store::AddressRecord r;
  r.Name.assign_clean(Cp(f.name));
  r.Vorname.assign_clean(Cp(f.vorname));
  r.Strasse.assign_clean(Cp(f.strasse));
  r.PLZ.assign_clean(Cp(f.plz));
  r.Ort.assign_clean(Cp(f.ort));
  r.Land.assign_clean(Cp(f.land));
  r.Telefon1.assign_clean(Cp(f.tel1));
  r.Telefon2.assign_clean(Cp(f.tel2));
  r.Telefon3.assign_clean(Cp(f.tel3));
  r.TelefonK1.assign_clean(Cp(f.k1));
  r.TelefonK2.assign_clean(Cp(f.k2));
  r.TelefonK3.assign_clean(Cp(f.k3));
  r.Fax.assign_clean(Cp(f.fax));
  r.Geboren.assign_clean(Cp(f.geboren));
  r.User1.assign_clean(Cp(f.user1));
  r.User2.assign_clean(Cp(f.user2));
  r.User0.assign_clean(Cp(f.user0));
  r.eMail.assign_clean(Cp(f.email));
  r.Kennung = f.kennung;
  r.MemoDatei.assign_clean(Cp(f.memo));
  store::SetGruppen(r, f.groups);
  return r;
}

// A sorted list of the records, header in slot 0.
inline std::unique_ptr<store::AddressList> List(std::initializer_list<store::AddressRecord> records) {
  auto list = std::make_unique<store::AddressList>();
  // Slot 0 holds the header. The count goes up before each store, so the first address lands in
  // slot 1.
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  for (const store::AddressRecord& r : records) {
    ++list->AddressCount;
    list->Slots[size_t(list->AddressCount)] = std::make_unique<store::AddressRecord>(r);
  }
  // Only slots 1 to AddressCount are sorted, so the header stays put; one address or none needs no
  // sort.
  if (list->AddressCount > 1) store::SortAddresses(*list, 1, list->AddressCount);
  return list;
}

// The way back, for readable failure messages.
inline std::string Utf8(std::string_view cp850) { return platform::Utf8FromCp850(cp850); }

}  // namespace cardtest
