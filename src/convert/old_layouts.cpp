/*
 * Copies each old record's bytes into the packed old layout of its version and moves every field
 * into a zero-filled current AddressRecord. Record150 serves 1.50 and Record130 the other
 * versions. OldRecordSize gives the byte count of one record per version, and OldName reads the
 * Name field from raw bytes.
 */
#include "convert/old_layouts.h"

#include <cstring>

namespace convert {
namespace {

template <size_t From, size_t To>
void Copy(PString<To>& to, const PString<From>& from) {
  // Widening only: every old value fits its new field.
  static_assert(To >= From, "the new fields are at least as wide as the old ones");
  to.set(from.view());
}

template <typename Old>
store::AddressRecord FromOld(const Old& o, bool withEmail) {
  store::AddressRecord r{};
  Copy(r.Name, o.Name);
  Copy(r.Vorname, o.Vorname);
  Copy(r.Strasse, o.Strasse);
  Copy(r.PLZ, o.PLZ);
  Copy(r.Ort, o.Ort);
  Copy(r.Land, o.Land);
  Copy(r.Telefon1, o.Telefon1);
  Copy(r.Telefon2, o.Telefon2);
  Copy(r.Telefon3, o.Telefon3);
  Copy(r.TelefonK1, o.TelefonK1);
  Copy(r.TelefonK2, o.TelefonK2);
  Copy(r.TelefonK3, o.TelefonK3);
  Copy(r.Fax, o.Fax);
  Copy(r.Geboren, o.Geboren);
  Copy(r.User0, o.User0);
  r.Kennung = o.Kennung;
  Copy(r.MemoDatei, o.MemoDatei);
  Copy(r.User1, o.User1);
  Copy(r.User2, o.User2);
  std::memcpy(r.Gruppen, o.Gruppen, 4);
  // 1.20 records end before eMail, so there the new field stays zero.
  if (withEmail) Copy(r.eMail, o.eMail);
  return r;
}

}  // namespace

size_t OldRecordSize(OldVersion v) {
  switch (v) {
    case OldVersion::V120: return offsetof(Record130, eMail);
    case OldVersion::V130:
    case OldVersion::V140: return sizeof(Record130);
    case OldVersion::V150: return sizeof(Record150);
  }
  return 0;
}

std::string_view VersionText(OldVersion v) {
  switch (v) {
    case OldVersion::V120: return "1.20";
    case OldVersion::V130: return "1.30";
    case OldVersion::V140: return "1.40";
    case OldVersion::V150: return "1.50";
  }
  return "";
}

std::string_view OldName(std::string_view record) {
  PString<30> name{};
  // A short record is copied only as far as it goes and the rest stays zero. The view points into
  // record and takes as many bytes after the first as the PString reports.
  std::memcpy(&name, record.data(), record.size() < sizeof name ? record.size() : sizeof name);
  size_t len = name.size();
  return record.substr(1, len);
}

store::AddressRecord ConvertRecord(std::string_view record, OldVersion v) {
  if (v == OldVersion::V150) {
    Record150 o{};
    std::memcpy(&o, record.data(), record.size() < sizeof o ? record.size() : sizeof o);
    return FromOld(o, true);
  }
  Record130 o{};
  std::memcpy(&o, record.data(), record.size() < sizeof o ? record.size() : sizeof o);
  // A 1.20 record of 383 bytes leaves the eMail bytes of Record130 zero; they are not copied for
  // it anyway.
  return FromOld(o, v != OldVersion::V120);
}

}  // namespace convert
