// Alt-T: the number of days the birthday reminder looks ahead (TAGE), set
// for the rest of the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace store {
struct AddressList;
}

namespace calendar {

// "keinen Tag", "einen Tag", "7 Tage".
std::string ReminderDaysText(int days);
// The typed value limited to 0..255; nullopt when the text is no number.
std::optional<int> ParseReminderDays(std::string_view text);

// Asks for a new TAGE (again after a text that is no number, with the system
// beep) and runs the reminder with it; Esc keeps the value.
void SetReminderDays(store::AddressList& list);

}  // namespace calendar
