/*
 * Tests option parsing for the birthday check. ParseOptions reads slash options of the form
 * /X:value, in either letter case, into Options; it collects unknown parameters and stops at "/?".
 * Further tests cover how the default data file is chosen and how PlanFinish combines the options,
 * the check result and the presence of a terminal into prompt, tune and wait. The last test checks
 * the usage text and its colours byte for byte.
 */
#include <gtest/gtest.h>

#include "bday/finish.h"
#include "bday/options.h"
#include "bday/output.h"
#include "bday/usage.h"
#include "platform/cp850.h"

namespace {

using bday::ParseOptions;
using namespace platform::literals;

TEST(BdayOptions, Defaults) {
  // With no arguments, waiting and the tune are on, no semaphore is written, the data file is
  // Pelk.DAT and only today is checked.
  const auto p = ParseOptions({});
  EXPECT_TRUE(p.options.wait);
  EXPECT_TRUE(p.options.melody);
  EXPECT_EQ(p.options.semaphore, "");
  EXPECT_EQ(p.options.dataFile, "Pelk.DAT");
  EXPECT_EQ(p.options.daysAhead, 0);
  EXPECT_FALSE(p.usage);
  EXPECT_TRUE(p.unknown.empty());
}

TEST(BdayOptions, EachOption) {
  // Lower-case option letters are accepted.
  auto p = ParseOptions({"/w:0", "/L:1", "/d:Daten/Mein.Dat", "/s:Pelk.Geb", "/t:12"});
  EXPECT_FALSE(p.options.wait);
  EXPECT_FALSE(p.options.melody);  // no tune without waiting
  EXPECT_EQ(p.options.dataFile, "Daten/Mein.Dat");  // case kept
  EXPECT_EQ(p.options.semaphore, "Pelk.Geb");
  EXPECT_EQ(p.options.daysAhead, 12);

  // /L:0 turns the tune off while waiting stays on.
  p = ParseOptions({"/W:1", "/L:0"});
  EXPECT_TRUE(p.options.wait);
  EXPECT_FALSE(p.options.melody);

  // Any value other than "0" seen here ("yes") switches the option on.
  p = ParseOptions({"/W:0", "/W:yes"});  // the last one counts
  EXPECT_TRUE(p.options.wait);
  EXPECT_TRUE(p.options.melody);
}

TEST(BdayOptions, DataFileWithoutTheOption) {
  // dataFileGiven only records whether /D appeared, even when it names the default file.
  EXPECT_FALSE(ParseOptions({}).options.dataFileGiven);
  EXPECT_TRUE(ParseOptions({"/D:Pelk.DAT"}).options.dataFileGiven);
  // A Pelk.DAT in the current directory is read as it always was; else Pelk's own.
  EXPECT_EQ(bday::DefaultDataFile(true, "/home/ute/.local/share/pelk/Pelk.DAT"), "Pelk.DAT");
  EXPECT_EQ(bday::DefaultDataFile(false, "/home/ute/.local/share/pelk/Pelk.DAT"),
            "/home/ute/.local/share/pelk/Pelk.DAT");
}

// A whole decimal number that fits in a long is taken, negatives included. An empty value,
// trailing letters or overflow give 1.
TEST(BdayOptions, DaysThatAreNoNumberGiveOne) {
  struct Case {
    const char* arg;
    long days;
  } cases[] = {{"/T:x", 1}, {"/T:", 1}, {"/T:3x", 1}, {"/T:99999999999999999999", 1}, {"/T:0", 0},
               {"/T:365", 365}, {"/T:-2", -2}};
  for (const Case& c : cases) EXPECT_EQ(ParseOptions({c.arg}).options.daysAhead, c.days) << c.arg;
}

TEST(BdayOptions, UnknownAndUsage) {
  // "/T:2" is read before "/?"; "/W:0" and "/bad" come after it and are ignored.
  auto p = ParseOptions({"/x", "hallo", "/T:2", "/?", "/W:0", "/bad"});
  EXPECT_TRUE(p.usage);
  ASSERT_EQ(p.unknown.size(), 2u);  // reading stops at "/?"
  EXPECT_EQ(p.unknown[0], "/x");
  EXPECT_EQ(p.unknown[1], "hallo");
  // Wait keeps its default because "/W:0" followed "/?" and was never read.
  EXPECT_TRUE(p.options.wait);
  // Only ASCII letters: the parameter is shown as typed otherwise.
  EXPECT_EQ(bday::UpperAscii(std::string("/xä-b"_cp)), "/Xä-B"_cp);
}

TEST(BdayFinish, PromptTuneAndWait) {
  // Builds a result in which the data file was found.
  auto result = [](int found, bool today, bool readError) {
    bday::CheckResult r;
    r.fileFound = true;
    r.found = found;
    r.birthdayToday = today;
    r.readError = readError;
    return r;
  };
  struct Case {
    std::vector<std::string> args;
    bday::CheckResult result;
    bool interactive;
    bool prompt, melody, wait;
  } cases[] = {
      {{}, result(1, true, false), true, true, true, true},
      {{"/T:3"}, result(1, false, false), true, true, false, true},     // tomorrow only: no tune
      {{"/W:0"}, result(1, true, false), true, true, false, false},     // no tune, no wait
      {{"/L:0"}, result(1, true, false), true, true, false, true},
      {{}, result(1, true, false), false, true, false, false},          // no terminal: never hangs
      {{}, result(0, false, false), true, false, false, false},         // nothing found
      {{}, result(1, true, true), true, false, false, false},           // read error
  };
  // A prompt needs something found and no read error, with or without a terminal. Waiting further
  // needs /W and a terminal, and the tune also needs a birthday today and /L.
  for (const Case& c : cases) {
    const bday::FinishPlan p = bday::PlanFinish(ParseOptions(c.args).options, c.result, c.interactive);
    EXPECT_EQ(p.prompt, c.prompt) << testing::PrintToString(c.args) << c.interactive;
    EXPECT_EQ(p.melody, c.melody) << testing::PrintToString(c.args) << c.interactive;
    EXPECT_EQ(p.wait, c.wait) << testing::PrintToString(c.args) << c.interactive;
  }
}

TEST(BdayUsage, TwentyOneLinesInTheirColours) {
  std::string out;
  bday::Output& o = bday::TheOutput();
  o.capture = &out;
  // The usage text is captured with colours on, so the colour changes appear in the string.
  o.colours = true;
  o.current = -1;
  bday::PrintUsage();
  // The shared output is reset, so later tests see plain, uncaptured output.
  o.capture = nullptr;
  o.colours = false;
  o.current = -1;
  // A colour code appears only where the colour changes, not at the start of every line.
  const std::string white = "\x1b[97m", yellow = "\x1b[93m", grey = "\x1b[37m";
  const std::string expected =
      white + "Syntax: Pelkbday.EXE [/W:w] [/S:s] [/L:l] [/D:d] [/T:t]\n" +
      yellow + "Wenn die Default Werte für Dich ok sind, dann brauchen diese nicht angegeben\n"
      "werden. Auf gut deutsch: Die Parameter sind optional.\n" +
      white + "w = 0 oder 1, wobei 0 heisst, dass nach der Prüfung NICHT auf eine Taste\n"
      "    gewartet wird, auch wenn ein Geburtstag gefunden wurde.\n"
      "    Default = /W:1\n"
      "s = Dateiname der Semaphore. Ein Textfile das bei einem oder mehreren\n"
      "    Geburtstagen geschrieben wird.\n"
      "    Der Dateiname darf keine Leerzeichen enthalten, lange Dateinamen (nur\n"
      "    eben ohne Leerzeichen) sind ok!\n"
      "    Default = kein Textfile schreiben\n"
      "l = 0 oder 1, wobei 0 heisst, dass bei Geburtstagen KEIN Liedchen gespielt\n"
      "    wird.\n"
      "    Default = /L:1\n"
      "d = Dateiname der Pelk Daten, in der gesucht werden soll.\n"
      "    Default = /D:Pelk.DAT\n"
      "t = Tage vor dem Geburtstag, nach denen geprüft wird.\n"
      "    Default = /T:0 (heute)\n" +
      grey + "Also z.B. Pelkbday.EXE /W:0 /S:Pelk.Geb /L:0\n"
      "wuerde bei Geburtstagen die Geburtstagskinder in die Datei Pelk.Geb auflisten,\n"
      "kein Liedchen spielen, und auch nicht auf eine Taste warten.\n";
  EXPECT_EQ(out, expected);  // the output is UTF-8
}

}  // namespace
