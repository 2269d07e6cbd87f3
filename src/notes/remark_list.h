// The list screen of the call remarks: paging, the three marks, showing one
// remark, and leaving with Esc or Ins.
#pragma once

#include <vector>

#include "notes/call_remark.h"

namespace notes {

enum class RemarkListEnd {
  Back,       // Esc
  NewRemark,  // Ins: a new remark follows
};

struct RemarkListOutcome {
  RemarkListEnd end = RemarkListEnd::Back;
  bool changed = false;  // a mark was toggled
};

// The list of remarks (or the notice that there is none) until Esc or Ins.
RemarkListOutcome RunRemarkList(std::vector<CallRemark>& remarks);

// Remark `number` (1-based) in a window until a key.
void ShowRemark(const std::vector<CallRemark>& remarks, int number);

}  // namespace notes
