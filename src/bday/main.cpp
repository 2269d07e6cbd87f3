// Pelkbday: lists the birthdays of today and the next days from Pelk's data
// file, for start-up scripts.
#include <signal.h>

#include <string>
#include <vector>

#include "bday/check_birthdays.h"
#include "bday/finish.h"
#include "bday/keyboard.h"
#include "bday/melody.h"
#include "bday/options.h"
#include "bday/output.h"
#include "bday/tone.h"
#include "bday/usage.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "platform/linux_options.h"
#include "platform/program_dir.h"

namespace {

using namespace platform::literals;

// Prefers the executable's real path, then argv[0], then the bare program name when argv is empty.
std::string ProgramPath(const char* argv0) {
  std::string path = platform::ExecutablePath();
  if (!path.empty()) return path;
  return argv0 ? argv0 : "Pelkbday";
}

// The closing prompt, the tune and the key wait.
void Finish(const bday::Options& o, const bday::CheckResult& r) {
  // Without a terminal on standard input, the plan drops the tune and the wait but keeps the
  // prompt.
  const bday::FinishPlan plan = bday::PlanFinish(o, r, bday::InteractiveInput());
  if (!plan.prompt) return;
  bday::Write("Weiter mit `ner Taste .. ");
  // Without a terminal, the prompt is written and nothing waits, so start-up scripts carry on.
  if (bday::InteractiveInput()) {
    // Raw mode lasts only for this block; its destructor restores the terminal before the closing
    // line break.
    bday::RawKeys keys;
    if (plan.melody) bday::PlayMelody(bday::KeyWaiting, bday::Tone);
    if (plan.wait) bday::WaitForKey();
    // Keys typed during the tune or the wait are flushed, so they do not reach whatever reads the
    // terminal next.
    bday::DropKeys();
  }
  bday::WriteLine();
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  // Skips the program name; an argc of 0 gives an empty list instead of reading past argv.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Help and version texts go to standard output before any colour output; a failed write gives
  // exit code 1.
  switch (platform::FindLinuxOption(args)) {
    case platform::LinuxOption::Help: return platform::WriteToStdout(bday::HelpText(platform::GermanLocale())) ? 0 : 1;
    case platform::LinuxOption::Version: return platform::WriteToStdout(bday::VersionText()) ? 0 : 1;
    case platform::LinuxOption::None: break;
  }
  bday::InitOutput();

  bday::WriteLine();
  bday::SetColour(bday::kLightRed);
  bday::WriteLine("Pelkbday 1.80 - prüft Geburtstage in Pelk-Daten"_cp);
  bday::SetColour(bday::kYellow);
  bday::WriteLine("===============================================");

  // Each unknown parameter is reported with a tone but does not stop the run; only a usage request
  // does, with exit code 100.
  bday::ParsedCommandLine cmd = bday::ParseOptions(args);
  for (const std::string& p : cmd.unknown) {
    bday::Tone(700, 100);
    bday::WriteLine(bday::UpperAscii(platform::Cp850FromUtf8(p)));
    bday::WriteLine("Unbekannter Parameter!");
  }
  if (cmd.usage) {
    bday::PrintUsage();
    bday::ResetColours();
    return 100;
  }
  cmd.options.programPath = ProgramPath(argc > 0 ? argv[0] : nullptr);
  // Without a data file on the command line, the choice rests on whether Pelk.DAT exists in the
  // current directory and on the data file of the file places.
  if (!cmd.options.dataFileGiven) {
    platform::FilePlaces places;
    const std::string error = platform::SetUpFilePlaces({}, &places);
    // If the file places cannot be set up, the program ends with their reason and exit code 1.
    if (!error.empty()) {
      bday::WriteLine("Pelkbday: " + error);
      bday::ResetColours();
      return 1;
    }
    cmd.options.dataFile = bday::DefaultDataFile(platform::FileExists("Pelk.DAT"), places.dataFile);
  }

  bday::SetColour(bday::kWhite);
  const platform::LocalTime now = platform::Now();
  // A missing file or a read error is reported inside the check itself, so the exit code stays 0
  // either way.
  const bday::CheckResult result = bday::CheckBirthdays(cmd.options, dates::Date{now.year, now.month, now.day});
  Finish(cmd.options, result);

  bday::SetColour(bday::kLightGrey);
  bday::ResetColours();
  return 0;
}
