// The 464-byte address record of the data file, the journal and the file of
// deleted addresses, and the header record that leads the data file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/pstring.h"

namespace store {

inline constexpr size_t kRecordSize = 464;

#pragma pack(push, 1)
struct AddressRecord {
  PString<30> Name;
  PString<30> Vorname;
  PString<30> Strasse;
  PString<10> PLZ;
  PString<30> Ort;
  PString<3> Land;
  PString<20> Telefon1;
  PString<20> Telefon2;
  PString<20> Telefon3;
  PString<15> TelefonK1;
  PString<15> TelefonK2;
  PString<15> TelefonK3;
  PString<20> Fax;
  PString<10> Geboren;
  PString<25> User1;
  PString<25> User2;
  PString<55> User0;
  PString<55> eMail;
  uint8_t Kennung = 0;
  PString<12> MemoDatei;
  // 32-bit little-endian group set; use GetGruppen/SetGruppen.
  uint8_t Gruppen[4] = {0, 0, 0, 0};
};
#pragma pack(pop)

static_assert(sizeof(PString<30>) == 31);
static_assert(sizeof(AddressRecord) == kRecordSize);
static_assert(offsetof(AddressRecord, Name) == 0);
static_assert(offsetof(AddressRecord, Vorname) == 31);
static_assert(offsetof(AddressRecord, Strasse) == 62);
static_assert(offsetof(AddressRecord, PLZ) == 93);
static_assert(offsetof(AddressRecord, Ort) == 104);
static_assert(offsetof(AddressRecord, Land) == 135);
static_assert(offsetof(AddressRecord, Telefon1) == 139);
static_assert(offsetof(AddressRecord, Telefon2) == 160);
static_assert(offsetof(AddressRecord, Telefon3) == 181);
static_assert(offsetof(AddressRecord, TelefonK1) == 202);
static_assert(offsetof(AddressRecord, TelefonK2) == 218);
static_assert(offsetof(AddressRecord, TelefonK3) == 234);
static_assert(offsetof(AddressRecord, Fax) == 250);
static_assert(offsetof(AddressRecord, Geboren) == 271);
static_assert(offsetof(AddressRecord, User1) == 282);
static_assert(offsetof(AddressRecord, User2) == 308);
static_assert(offsetof(AddressRecord, User0) == 334);
static_assert(offsetof(AddressRecord, eMail) == 390);
static_assert(offsetof(AddressRecord, Kennung) == 446);
static_assert(offsetof(AddressRecord, MemoDatei) == 447);
static_assert(offsetof(AddressRecord, Gruppen) == 460);

// --- Gruppen: bit n-1 = member of group n (1..9) ---
inline uint32_t GetGruppen(const AddressRecord& r) {
  return uint32_t(r.Gruppen[0]) | uint32_t(r.Gruppen[1]) << 8 | uint32_t(r.Gruppen[2]) << 16 |
         uint32_t(r.Gruppen[3]) << 24;
}
inline void SetGruppen(AddressRecord& r, uint32_t groups) {
  for (int i = 0; i < 4; ++i) r.Gruppen[i] = static_cast<uint8_t>(groups >> (8 * i));
}

// --- Kennung: bit 0 own address, bits 1..3 jump mark 1..7 ---
inline bool IsOwnAddress(const AddressRecord& r) { return (r.Kennung & 0x01) != 0; }
inline void SetOwnAddress(AddressRecord& r, bool own) {
  r.Kennung = static_cast<uint8_t>(own ? (r.Kennung | 0x01) : (r.Kennung & ~0x01));
}
// Jump mark 1..7, 0 = none.
inline int JumpMarkOf(const AddressRecord& r) { return (r.Kennung >> 1) & 0x07; }
inline void SetJumpMark(AddressRecord& r, int mark) {
  r.Kennung = static_cast<uint8_t>((r.Kennung & ~0x0E) | ((mark & 0x07) << 1));
}

// The version text that leads every data file written by this program. The
// Ctrl-Z (byte 26) after the version ends the output when the file is typed
// at a console; "30" is the capacity of the field.
inline constexpr char kCtrlZ = 26;
inline constexpr std::string_view kHeaderMagic = "PelkDatenVersion";
inline constexpr char kHeaderNameBytes[] = {'P', 'e', 'l', 'k', 'D', 'a', 't', 'e', 'n', 'V', 'e', 'r',
                                            's', 'i', 'o', 'n', ' ', '1', '.', '8', '0', kCtrlZ, '3', '0'};
inline constexpr std::string_view kHeaderName(kHeaderNameBytes, sizeof kHeaderNameBytes);
static_assert(kHeaderName.size() == 24);

// A fresh header: zeroes, the version text in Name, each other text field its
// own capacity as a number.
AddressRecord HeaderRecord();
// Whether Name begins with "PelkDatenVersion".
bool IsHeader(const AddressRecord& r);

}  // namespace store
