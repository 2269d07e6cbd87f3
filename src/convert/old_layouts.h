// The record layouts of the data file versions 1.20, 1.30/1.40 and 1.50, and
// their conversion to the current AddressRecord.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/address_record.h"

namespace convert {

using store::PString;

#pragma pack(push, 1)
// Version 1.50 as stored on disk. With packing 1 there is no padding, and each PString<N> takes
// N+1 bytes, as the offsets below show: Name at 0, Vorname at 31.
struct Record150 {
  PString<30> Name;
  PString<30> Vorname;
  PString<30> Strasse;
  PString<10> PLZ;
  PString<30> Ort;
  PString<3> Land;
  // Telefon1 to Telefon3 and Fax are 20 wide here against 15 in Record130. Those 4 × 5 bytes are
  // the whole size difference, 454 against 434.
  PString<20> Telefon1;
  PString<20> Telefon2;
  PString<20> Telefon3;
  PString<15> TelefonK1;
  PString<15> TelefonK2;
  PString<15> TelefonK3;
  PString<20> Fax;
  PString<10> Geboren;
  PString<50> User0;
  uint8_t Kennung;
  PString<12> MemoDatei;
  PString<25> User1;
  PString<25> User2;
  uint8_t Gruppen[4];
  PString<50> eMail;
};

// 1.30 and 1.40; 1.20 is the same without eMail.
struct Record130 {
  PString<30> Name;
  PString<30> Vorname;
  PString<30> Strasse;
  PString<10> PLZ;
  PString<30> Ort;
  PString<3> Land;
  PString<15> Telefon1;
  PString<15> Telefon2;
  PString<15> Telefon3;
  PString<15> TelefonK1;
  PString<15> TelefonK2;
  PString<15> TelefonK3;
  PString<15> Fax;
  PString<10> Geboren;
  PString<50> User0;
  uint8_t Kennung;
  PString<12> MemoDatei;
  PString<25> User1;
  PString<25> User2;
  uint8_t Gruppen[4];
  PString<50> eMail;
};
#pragma pack(pop)

// These checks pin both layouts to the byte positions of the data files, so a changed width or
// lost packing fails to compile instead of misreading records.
static_assert(sizeof(Record150) == 454);
static_assert(offsetof(Record150, Vorname) == 31);
static_assert(offsetof(Record150, Strasse) == 62);
static_assert(offsetof(Record150, PLZ) == 93);
static_assert(offsetof(Record150, Ort) == 104);
static_assert(offsetof(Record150, Land) == 135);
static_assert(offsetof(Record150, Telefon1) == 139);
static_assert(offsetof(Record150, Telefon2) == 160);
static_assert(offsetof(Record150, Telefon3) == 181);
static_assert(offsetof(Record150, TelefonK1) == 202);
static_assert(offsetof(Record150, TelefonK2) == 218);
static_assert(offsetof(Record150, TelefonK3) == 234);
static_assert(offsetof(Record150, Fax) == 250);
static_assert(offsetof(Record150, Geboren) == 271);
static_assert(offsetof(Record150, User0) == 282);
static_assert(offsetof(Record150, Kennung) == 333);
static_assert(offsetof(Record150, MemoDatei) == 334);
static_assert(offsetof(Record150, User1) == 347);
static_assert(offsetof(Record150, User2) == 373);
static_assert(offsetof(Record150, Gruppen) == 399);
static_assert(offsetof(Record150, eMail) == 403);

static_assert(sizeof(Record130) == 434);
static_assert(offsetof(Record130, Land) == 135);
static_assert(offsetof(Record130, Telefon1) == 139);
static_assert(offsetof(Record130, Telefon2) == 155);
static_assert(offsetof(Record130, Telefon3) == 171);
static_assert(offsetof(Record130, TelefonK1) == 187);
static_assert(offsetof(Record130, TelefonK2) == 203);
static_assert(offsetof(Record130, TelefonK3) == 219);
static_assert(offsetof(Record130, Fax) == 235);
static_assert(offsetof(Record130, Geboren) == 251);
static_assert(offsetof(Record130, User0) == 262);
static_assert(offsetof(Record130, Kennung) == 313);
static_assert(offsetof(Record130, MemoDatei) == 314);
static_assert(offsetof(Record130, User1) == 327);
static_assert(offsetof(Record130, User2) == 353);
static_assert(offsetof(Record130, Gruppen) == 379);
// 383 is also the size of a 1.20 record, which ends where eMail begins.
static_assert(offsetof(Record130, eMail) == 383);

// OldRecordSize and ConvertRecord handle V130 and V140 alike; only VersionText tells them apart.
enum class OldVersion { V120, V130, V140, V150 };

// Bytes of one record of that version: 383, 434, 434, 454.
size_t OldRecordSize(OldVersion v);
// "1.20", "1.30", "1.40", "1.50".
std::string_view VersionText(OldVersion v);
// The Name field of an old record (the same place in every version).
std::string_view OldName(std::string_view record);
// A zero-filled current record with every field of the old one copied.
store::AddressRecord ConvertRecord(std::string_view record, OldVersion v);

}  // namespace convert
