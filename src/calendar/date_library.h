// The whole date library in one include.
#pragma once

#include "calendar/date_birthday.h"
#include "calendar/date_holidays.h"
#include "calendar/date_names.h"
#include "calendar/date_numbers.h"
