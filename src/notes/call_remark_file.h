// The call-remark file gNotiz.PLK: read whole when the feature opens,
// replaced whole when it ends with changes.
#pragma once

#include <string>
#include <vector>

#include "notes/call_remark.h"

namespace notes {

enum class RemarkFileStatus {
  Ok,            // read (a missing file was created empty)
  CannotCreate,  // missing and could not be created: the feature ends silently
  ReadError,     // unreadable or not a whole number of records: left untouched
};

struct RemarkFileRead {
  RemarkFileStatus status = RemarkFileStatus::Ok;
  int error = 0;  // DOS number of the failure, 0 when Ok
};

// Path of the file: ProgramDir + "gNotiz.PLK".
std::string CallRemarkFileName();

// Every record of the file into out, however many there are.
RemarkFileRead ReadCallRemarks(const std::string& path, std::vector<CallRemark>& out);

// Replaces the file by the remarks not marked deleted (atomically: a failed
// write leaves the old file). False and *error = DOS number on failure.
bool WriteCallRemarks(const std::string& path, const std::vector<CallRemark>& remarks, int* error = nullptr);

}  // namespace notes
