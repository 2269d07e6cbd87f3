// Address records and lists for the export tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "store/address_list.h"

namespace exporttest {

// Plain strings standing in for an address record; Record turns one into a store::AddressRecord,
// so tests can write records with designated initializers and name only the fields they need.
struct Fields {
  // Each with its initializer, so that designated initializers may leave any out.
  std::string Name{}, Vorname{}, Strasse{}, PLZ{}, Ort{}, Land{};
  std::string Telefon1{}, Telefon2{}, Telefon3{}, TelefonK1{}, TelefonK2{}, TelefonK3{};
  std::string Fax{}, Geboren{}, User1{}, User2{}, User0{}, eMail{};
  // Passed as given to store::SetGruppen; 0 is the default.
  uint32_t Gruppen = 0;
  // Passed to store::SetOwnAddress; only true marks the record as the own address.
  bool own = false;
};

// Copies every string field through assign_clean and then sets groups and the own flag, so a
// record built here goes through the same setters as any other.
inline store::AddressRecord Record(const Fields& f) {
  store::AddressRecord r;
  r.Name.assign_clean(f.Name);
  r.Vorname.assign_clean(f.Vorname);
  r.Strasse.assign_clean(f.Strasse);
  r.PLZ.assign_clean(f.PLZ);
  r.Ort.assign_clean(f.Ort);
  r.Land.assign_clean(f.Land);
  r.Telefon1.assign_clean(f.Telefon1);
  r.Telefon2.assign_clean(f.Telefon2);
  r.Telefon3.assign_clean(f.Telefon3);
  r.TelefonK1.assign_clean(f.TelefonK1);
  r.TelefonK2.assign_clean(f.TelefonK2);
  r.TelefonK3.assign_clean(f.TelefonK3);
  r.Fax.assign_clean(f.Fax);
  r.Geboren.assign_clean(f.Geboren);
  r.User1.assign_clean(f.User1);
  r.User2.assign_clean(f.User2);
  r.User0.assign_clean(f.User0);
  r.eMail.assign_clean(f.eMail);
  store::SetGruppen(r, f.Gruppen);
  store::SetOwnAddress(r, f.own);
  return r;
}

// Fills list with the header and the records in the given order.
inline void FillList(store::AddressList& list, std::initializer_list<Fields> records) {
  // Resets every slot first, so that no record from an earlier fill is left behind past the new
  // AddressCount.
  for (auto& slot : list.Slots) slot.reset();
  list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  int32_t i = 0;
  // Slot 0 holds the header, so addresses start at 1. With two records, i is pre-incremented to
  // fill slots 1 and 2 and ends at 2, which becomes AddressCount.
  for (const Fields& f : records) list.Slots[size_t(++i)] = std::make_unique<store::AddressRecord>(Record(f));
  list.AddressCount = i;
  // The first address becomes current; an empty list points at the header, index 0.
  list.CurrentIndex = i > 0 ? 1 : 0;
  list.GroupFilter = store::kAllGroups;
}

// n addresses "A0001" ... with Vorname "V", in group `groups`.
inline void FillNumbered(store::AddressList& list, int n, uint32_t groups = 0) {
  for (auto& slot : list.Slots) slot.reset();
  list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  for (int i = 1; i <= n; ++i) {
    char name[16];
    // For example, i = 7 gives "A0007". Five-digit counts still fit the 16-byte buffer.
    std::snprintf(name, sizeof name, "A%04d", i);
    list.Slots[size_t(i)] = std::make_unique<store::AddressRecord>(Record({.Name = name, .Vorname = "V", .Gruppen = groups}));
  }
  list.AddressCount = n;
  list.CurrentIndex = 1;
  list.GroupFilter = store::kAllGroups;
}

}  // namespace exporttest
