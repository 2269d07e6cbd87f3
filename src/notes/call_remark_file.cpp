#include "notes/call_remark_file.h"

#include <string_view>

#include "platform/files.h"
#include "platform/program_dir.h"
#include "platform/runtime_error.h"

namespace notes {

std::string CallRemarkFileName() { return platform::ProgramDir() + "gNotiz.PLK"; }

RemarkFileRead ReadCallRemarks(const std::string& path, std::vector<CallRemark>& out) {
  out.clear();
  RemarkFileRead result;
  if (!platform::FileExists(path)) {
    if (!platform::CreateFileIfMissing(path, &result.error)) result.status = RemarkFileStatus::CannotCreate;
    return result;
  }
  // An existing file that cannot be read is reported, never replaced by an
  // empty one: the next write would lose every remark in it.
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes, &result.error)) {
    result.status = RemarkFileStatus::ReadError;
    return result;
  }
  if (!DecodeCallRemarks(bytes, out)) {
    result.status = RemarkFileStatus::ReadError;
    result.error = platform::kErrorReadPastEnd;
  }
  return result;
}

bool WriteCallRemarks(const std::string& path, const std::vector<CallRemark>& remarks, int* error) {
  return platform::ReplaceFileAtomically(path, EncodeCallRemarks(remarks), error);
}

}  // namespace notes
