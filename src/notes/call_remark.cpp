/*
 * Reads and writes CallRemark's little-endian fields byte by byte, so the record bytes match the
 * file on any host byte order, and packs local times into the DOS date-time bit layout. Encoding
 * copies each record raw, skipping deleted ones; decoding copies the bytes back into records.
 * AddCallRemark bounds the list by dropping the oldest.
 */
#include "notes/call_remark.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"

namespace notes {

namespace {

uint32_t GetLe32(const uint8_t (&b)[4]) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void SetLe32(uint8_t (&b)[4], uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Clamping keeps a value inside its bit field: minute 75 is stored as 59 rather than spilling into
// the hour.
uint32_t Bits(int value, int lo, int hi) {
  return static_cast<uint32_t>(std::clamp(value, lo, hi));
}

}  // namespace

uint32_t GetCreated(const CallRemark& r) { return GetLe32(r.created); }
void SetCreated(CallRemark& r, uint32_t dosDateTime) { SetLe32(r.created, dosDateTime); }
uint32_t GetFlags(const CallRemark& r) { return GetLe32(r.flags); }
void SetFlags(CallRemark& r, uint32_t flags) { SetLe32(r.flags, flags); }
bool HasMark(const CallRemark& r, uint32_t mark) { return (GetFlags(r) & mark) != 0; }
void ToggleMark(CallRemark& r, uint32_t mark) { SetFlags(r, GetFlags(r) ^ mark); }

// Bits 0-4 hold seconds/2, 5-10 minute, 11-15 hour, 16-20 day, 21-24 month, 25-31 years since
// 1980. 09:05:07 stores second 3, minute 5, hour 9.
uint32_t PackDosDateTime(const platform::LocalTime& t) {
  return Bits(t.second / 2, 0, 29) | Bits(t.minute, 0, 59) << 5 | Bits(t.hour, 0, 23) << 11 |
         Bits(t.day, 1, 31) << 16 | Bits(t.month, 1, 12) << 21 | Bits(t.year - 1980, 0, 127) << 25;
}

// No checks: a zeroed field gives 1980-00-00 00:00:00, and seconds are always even.
DosDateTime UnpackDosDateTime(uint32_t packed) {
  DosDateTime d;
  d.second = int(packed & 0x1F) * 2;
  d.minute = int(packed >> 5 & 0x3F);
  d.hour = int(packed >> 11 & 0x1F);
  d.day = int(packed >> 16 & 0x1F);
  d.month = int(packed >> 21 & 0x0F);
  d.year = 1980 + int(packed >> 25);
  return d;
}

CallRemark NewCallRemark(const platform::LocalTime& t) {
  CallRemark r;  // every member is zero-initialised
  SetCreated(r, PackDosDateTime(t));
  return r;
}

std::string EncodeCallRemarks(const std::vector<CallRemark>& remarks) {
  std::string out;
  out.reserve(remarks.size() * kCallRemarkSize);
  for (const CallRemark& r : remarks)
    if (!HasMark(r, kRemarkDeleted)) out.append(reinterpret_cast<const char*>(&r), kCallRemarkSize);
  return out;
}

bool DecodeCallRemarks(std::string_view bytes, std::vector<CallRemark>& out) {
  out.clear();
  // out was cleared first, so a bad length leaves it empty.
  if (bytes.size() % kCallRemarkSize != 0) return false;
  out.resize(bytes.size() / kCallRemarkSize);
  if (!out.empty()) std::memcpy(static_cast<void*>(out.data()), bytes.data(), bytes.size());
  return true;
}

void AddCallRemark(std::vector<CallRemark>& remarks, const CallRemark& remark) {
  const size_t keep = kMaxCallRemarks - 1;
  // With 1000 remarks the first two go, leaving 998; the push then makes 999. Lists of 998 or
  // fewer are untouched.
  if (remarks.size() > keep) remarks.erase(remarks.begin(), remarks.end() - static_cast<std::ptrdiff_t>(keep));
  remarks.push_back(remark);
}

}  // namespace notes
