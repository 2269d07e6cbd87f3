// The texts of one call remark as the list shows them: weekday, date, time
// and the mark characters. Any bytes of a record give texts of fixed width.
#pragma once

#include <string>
#include <string_view>

#include "notes/call_remark.h"

namespace notes {

// Two letters ("Mo" .. "So" / "Mo" .. "Su"); two blanks for a month that
// does not exist.
std::string_view RemarkWeekday(const DosDateTime& d, bool english);
// DD.MM.YYYY and HH:MM:SS, two digits each (the year as it is).
std::string RemarkDate(const DosDateTime& d);
std::string RemarkTime(const DosDateTime& d);
// "*" deleted, 0xFB done, 0x0E call back, in this order, for each set mark.
std::string RemarkMarks(const CallRemark& r);

}  // namespace notes
