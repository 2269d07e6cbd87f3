// What Pelkbday does after the check: the key prompt, the tune and the key
// wait, decided from the options and what the check found.
#pragma once

#include "bday/check_birthdays.h"
#include "bday/options.h"

namespace bday {

struct FinishPlan {
  bool prompt = false;  // "Weiter mit `ner Taste .. "
  bool melody = false;  // the tune for today's birthdays
  bool wait = false;    // wait for a key
};

// Nothing after a read error or without birthdays; the tune and the wait
// only with a terminal on standard input, so that start-up scripts never hang.
FinishPlan PlanFinish(const Options& options, const CheckResult& result, bool interactive);

}  // namespace bday
