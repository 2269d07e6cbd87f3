/*
 * Turns the options and the check result into the closing plan; the prompt comes whenever
 * birthdays were found and no read error occurred.
 */
#include "bday/finish.h"

namespace bday {

FinishPlan PlanFinish(const Options& options, const CheckResult& result, bool interactive) {
  FinishPlan plan;
  if (result.readError || result.found == 0) return plan;
  plan.prompt = true;
  plan.melody = interactive && options.melody && result.birthdayToday;
  plan.wait = interactive && options.wait;
  return plan;
}

}  // namespace bday
