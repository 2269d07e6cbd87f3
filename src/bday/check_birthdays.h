// The check itself: read the data file, list the birthdays of today and of
// the next days, write today's into the semaphore file.
#pragma once

#include <string>
#include <string_view>

#include "bday/options.h"
#include "calendar/date_numbers.h"
#include "store/address_record.h"

namespace bday {

struct CheckResult {
  bool fileFound = false;    // data file opened and not empty
  bool readError = false;    // the program ends at once after its messages
  int records = 0;           // address records read (no header)
  int found = 0;             // birthdays today or within the days ahead
  bool birthdayToday = false;
};

// Age from the year after the second point of Geboren: four digits, or two
// digits taken in the current century (the one before if that lies ahead);
// "?" otherwise.
std::string AgeText(std::string_view geboren, int currentYear);

// Days until the record's birthday, or -1 when it has none.
int DistanceOf(const store::AddressRecord& r, const dates::Date& today);

CheckResult CheckBirthdays(const Options& options, const dates::Date& today);

}  // namespace bday
