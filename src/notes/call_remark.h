// One call remark ("Gesprächsnotiz"): a dated note about a telephone call,
// kept as the same fixed 823-byte record in memory and in gNotiz.PLK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/pstring.h"

namespace platform {
struct LocalTime;
}

namespace notes {

inline constexpr size_t kCallRemarkSize = 823;
inline constexpr int kRemarkLines = 14;
inline constexpr int kMaxCallRemarks = 999;

// Marks in `flags`.
inline constexpr uint32_t kRemarkDeleted = 1;
inline constexpr uint32_t kRemarkDone = 2;
inline constexpr uint32_t kRemarkCallBack = 4;

#pragma pack(push, 1)
struct CallRemark {
  uint8_t created[4] = {0, 0, 0, 0};  // packed DOS date-time, little-endian
  store::PString<30> partner;         // call partner or subject
  uint8_t flags[4] = {0, 0, 0, 0};    // little-endian set of the marks above
  store::PString<55> lines[kRemarkLines];
};
#pragma pack(pop)

static_assert(sizeof(CallRemark) == kCallRemarkSize);
static_assert(offsetof(CallRemark, created) == 0);
static_assert(offsetof(CallRemark, partner) == 4);
static_assert(offsetof(CallRemark, flags) == 35);
static_assert(offsetof(CallRemark, lines) == 39);

uint32_t GetCreated(const CallRemark& r);
void SetCreated(CallRemark& r, uint32_t dosDateTime);
uint32_t GetFlags(const CallRemark& r);
void SetFlags(CallRemark& r, uint32_t flags);
bool HasMark(const CallRemark& r, uint32_t mark);
void ToggleMark(CallRemark& r, uint32_t mark);

// The fields of a packed DOS date-time, as stored (nothing is checked).
struct DosDateTime {
  int year = 1980, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

// Seconds are kept in units of two: an odd second becomes the even one
// below. Years outside 1980..2107 are clamped to the range the format holds.
uint32_t PackDosDateTime(const platform::LocalTime& t);
DosDateTime UnpackDosDateTime(uint32_t packed);

// A zero-filled remark created at t.
CallRemark NewCallRemark(const platform::LocalTime& t);

// The remarks as they follow each other in the file (no header); those
// marked deleted are left out.
std::string EncodeCallRemarks(const std::vector<CallRemark>& remarks);
// The records of a file's bytes. False (and out empty) when the length is
// not a whole number of records.
bool DecodeCallRemarks(std::string_view bytes, std::vector<CallRemark>& out);

// Adds a new remark at the end. The list keeps at most kMaxCallRemarks:
// the oldest ones make room. A longer list read from a file written
// elsewhere is trimmed only here, when a remark is added.
void AddCallRemark(std::vector<CallRemark>& remarks, const CallRemark& remark);

}  // namespace notes
