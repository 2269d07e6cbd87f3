/*
 * Builds the GMX CSV text: a header row of twelve quoted column names, then one row per address
 * slot 1..AddressCount with its fields in the same column order, each quoted by GmxField and rows
 * ending in CR LF.
 */
#include "export/gmx_csv.h"

#include "platform/cp850.h"

namespace exports {

using namespace platform::literals;

std::string GmxField(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A lone quote would end the field and split the row.
    if (c == '"') out += '"';
    out += c;
  }
  // Example: a"b becomes "a""b".
  out += '"';
  return out;
}

std::string GmxCsv(const store::AddressList& list) {
  std::string out;
  // Only a size estimate; the string grows past it as needed.
  out.reserve(256 + size_t(list.AddressCount) * 160);
  bool first = true;
  for (std::string_view name :
       {"Vorname"_cp, "Nachname"_cp, "Straße privat"_cp, "Ort privat"_cp, "Postleitzahl privat"_cp,
        "Staat privat"_cp, "Telefon geschäftlich"_cp, "Telefon privat"_cp, "Pager"_cp, "Fax privat"_cp,
        "E-Mail-Adresse"_cp, "Geburtstag"_cp}) {
    if (!first) out += ',';
    first = false;
    out += GmxField(name);
  }
  out += "\r\n";
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    first = true;
    // Must follow the header order: Telefon2 fills the business phone, Telefon1 the private one,
    // and the ninth value is empty, so the Pager column is always blank.
    for (std::string_view v : {r.Vorname.view(), r.Name.view(), r.Strasse.view(), r.Ort.view(), r.PLZ.view(),
                               r.Land.view(), r.Telefon2.view(), r.Telefon1.view(), std::string_view(),
                               r.Fax.view(), r.eMail.view(), r.Geboren.view()}) {
      if (!first) out += ',';
      first = false;
      out += GmxField(v);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace exports
