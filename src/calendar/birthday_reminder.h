// The birthday reminder: once through the address list, a window for every
// birthday within the next TAGE days.
#pragma once

#include <string>

namespace store {
struct AddressList;
}

namespace calendar {

// First line of the reminder window for a birthday `distance` days away
// (German in both languages).
std::string ReminderText(int distance);

// Walks the list in order and shows each address whose birthday lies at most
// TAGE days ahead, today included, without changing the current address.
// Esc in a window ends the walk.
void RemindBirthdays(store::AddressList& list);

}  // namespace calendar
