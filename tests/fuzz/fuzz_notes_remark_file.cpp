// The call-remark file reader on any bytes: whole records or none, every
// text of a record shown within its width, and a file without deleted
// remarks written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "notes/call_remark.h"
#include "notes/call_remark_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<notes::CallRemark> remarks;
  const bool whole = notes::DecodeCallRemarks(bytes, remarks);
  if (whole != (size % notes::kCallRemarkSize == 0)) std::abort();
  if (!whole && !remarks.empty()) std::abort();
  bool anyDeleted = false;
  for (const notes::CallRemark& r : remarks) {
    const notes::DosDateTime d = notes::UnpackDosDateTime(notes::GetCreated(r));
    for (bool english : {false, true})
      if (notes::RemarkWeekday(d, english).size() != 2) std::abort();
    if (notes::RemarkDate(d).size() != 10 || notes::RemarkTime(d).size() != 8) std::abort();
    if (notes::RemarkMarks(r).size() > 3) std::abort();
    if (r.partner.view().size() > 30) std::abort();
    for (const auto& line : r.lines)
      if (line.view().size() > 55) std::abort();
    anyDeleted = anyDeleted || notes::HasMark(r, notes::kRemarkDeleted);
  }
  if (whole && !anyDeleted && notes::EncodeCallRemarks(remarks) != bytes) std::abort();
  notes::AddCallRemark(remarks, notes::CallRemark{});
  if (remarks.size() > size_t(notes::kMaxCallRemarks)) std::abort();
  return 0;
}
