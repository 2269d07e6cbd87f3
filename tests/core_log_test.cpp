// The action log: line format in both weekday languages, appends, the
// switch, control bytes of the data, the permissions of a new log, and a
// log that cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/runtime_error.h"
#include "platform/side_files.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;

// Index 0 is Sunday. The flag selects English when true and German when false.
TEST(LogLine, WeekdaysOfBothLanguagesSundayFirst) {
  const char* german[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  const char* english[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(core::LogWeekday(d, false), german[d]);
    EXPECT_EQ(core::LogWeekday(d, true), english[d]);
  }
}

// LocalTime lists year, month, day, hour, minute, second, milliseconds and weekday. Milliseconds
// never show, the year is not padded (987 stays 987), and an empty text still leaves the space
// after the time.
TEST(LogLine, DateTimeWithLeadingZerosYearAsNumber) {
  platform::LocalTime t{2001, 12, 6, 9, 5, 7, 0, 4};
  EXPECT_EQ(core::LogLine(t, false, "┌ Pelk 1.80 startet"_cp),
            std::string("Do 06.12.2001 09:05:07 ┌ Pelk 1.80 startet"_cp));
  EXPECT_EQ(core::LogLine(t, true, "x"), "Th 06.12.2001 09:05:07 x");
  platform::LocalTime u{2078, 1, 31, 23, 59, 0, 999, 1};
  EXPECT_EQ(core::LogLine(u, false, ""), "Mo 31.01.2078 23:59:00 ");
  platform::LocalTime v{987, 2, 3, 0, 0, 1, 0, 2};
  EXPECT_EQ(core::LogLine(v, true, "a"), "Tu 03.02.987 00:00:01 a");
}

// The fake clock starts on Thursday 29.02.2024 at 23:59:58.500, so 2000 more reaches the next day.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("pelk_log_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::SetProgramDir(dir.string());
    core::LoadDefaults();
    core::LogOn = true;
    platform::SetClock(std::make_unique<platform::FakeClock>(platform::LocalTime{2024, 2, 29, 23, 59, 58, 500, 4}));
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    // The owner gets full rights on the folder so remove_all can go through. LogOn is set back for
    // later tests.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
    core::LogOn = true;
  }
  // Reads the log as raw bytes, so CRLF and code page 850 bytes stay as written. A missing file
  // gives an empty string.
  std::string Log() {
    std::ifstream in(dir / "Pelk.LOG", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir;
};

TEST_F(LogFile, AppendsOneLinePerCallWithTheClockAndLanguage) {
  core::LogAction("┌ Pelk 1.80 startet"_cp);
  platform::TheFakeClock()->Advance(2000);  // past midnight: Friday 1 March
  core::TheConfig().SPRACHE = 1;
  core::LogAction("│ Lese Daten aus /a/Pelk.DAT"_cp);
  EXPECT_EQ(Log(), std::string("Do 29.02.2024 23:59:58 ┌ Pelk 1.80 startet\r\n"
                               "Fr 01.03.2024 00:00:00 │ Lese Daten aus /a/Pelk.DAT\r\n"_cp));
  // Existing lines stay; the next one is appended.
  core::TheConfig().SPRACHE = 0;
  core::LogAction("└ Pelk 1.80 beendet"_cp);
  // The last line is 23 bytes of stamp, 19 bytes of text (with "└" as one code page 850 byte) and
  // 2 for CRLF, 44 bytes in all.
  EXPECT_EQ(Log().substr(Log().size() - 44), std::string("Fr 01.03.2024 00:00:00 └ Pelk 1.80 beendet\r\n"_cp));
}

// With logging off, LogAction does not even create the file.
TEST_F(LogFile, SwitchedOffNoFileIsCreated) {
  core::LogOn = false;
  core::LogAction("│ Loesche Meier Hans"_cp);
  EXPECT_FALSE(std::filesystem::exists(dir / "Pelk.LOG"));
}

TEST(LogLine, ControlBytesOfTheDataAreWrittenAsQuestionMarks) {
  platform::LocalTime t{2001, 12, 6, 9, 5, 7, 0, 4};
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"Meier\x1b[2J\x1b]0;owned\x07", "Meier?[2J?]0;owned?"},
      {std::string("a\0b", 3), "a?b"},
      {"tab\there\r\nnext\x7f", "tab?here??next?"},
      {std::string("Müller │ ß"_cp), std::string("Müller │ ß"_cp)},  // code page 850 letters and lines stay
  };
  // substr(23) drops the stamp "Do 06.12.2001 09:05:07 ". Bytes below 0x20 and 0x7f, NUL, tab, CR,
  // LF, ESC and BEL among them, each become one "?".
  for (const Case& c : cases) EXPECT_EQ(core::LogLine(t, false, c.text).substr(23), c.shown);
}

TEST_F(LogFile, NewLogTakesTheDataFilesReadPermissions) {
  // With umask 022 a plain new file would be readable by group and others. A log with only owner
  // read and write therefore shows that its permissions come from the data file.
  const mode_t mask = ::umask(022);
  const std::string data = (dir / "Pelk.DAT").string();
  { std::ofstream(data) << "x"; }
  std::filesystem::permissions(data, std::filesystem::perms::owner_read);  // 0600 at rest
  platform::SetRunDataFile(data);
  core::LogAction("x");
  platform::SetRunDataFile("");
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status(dir / "Pelk.LOG").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A log that cannot be written is said once; the run goes on without it.
class LogFailure : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("pelk_log_fail_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The trailing slash matters here: the program directory is joined with the file name.
    platform::SetProgramDir(dir.string() + "/");
    core::LoadDefaults();
    core::LogOn = true;
    core::ResetLogFailure();
  }
  void TearDown() override {
    core::ResetLogFailure();
    platform::SetProgramDir("");
    std::filesystem::remove_all(dir);
    ScreenTest::TearDown();
  }
  std::filesystem::path dir;
};

TEST_F(LogFailure, IsReportedOnceAndTheRunGoesOnWithoutTheLog) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> prepare;
    int error;
  };
  // Each case stops the log from being written and gives the error number that the box must show.
  const Case cases[] = {
      {"directory in its place", [](const auto& d) { std::filesystem::create_directory(d / "Pelk.LOG"); }, 31},
      {"link to a full disk", [](const auto& d) { std::filesystem::create_symlink("/dev/full", d / "Pelk.LOG"); }, 31},
      {"missing folder", [](const auto& d) { platform::SetProgramDir((d / "weg/").string()); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with the failure flag cleared, the good program folder and no Pelk.LOG.
    // remove_all deletes both a folder and a link.
    core::ResetLogFailure();
    platform::SetProgramDir(dir.string() + "/");
    std::filesystem::remove_all(dir / "Pelk.LOG");
    c.prepare(dir);
    // The box waits for a key; the empty key script ends the wait here.
    EXPECT_THROW(core::LogAction("┌ Pelk 1.80 startet"_cp), platform::ScriptExhausted);
    EXPECT_TRUE(core::LogFailed());
    // Window (14, 9) to (66, 15), titled, the error's number in its text.
    EXPECT_EQ(con->Text(35, 9, 10), "[Pelk.LOG]");
    // The error number of each case must appear in the box text.
    EXPECT_NE(con->Text(15, 11, 51).find("Kann nicht in Pelk.LOG schreiben (Fehler " + std::to_string(c.error) + ")."),
              std::string::npos)
        << con->Text(15, 11, 51);
    EXPECT_NE(con->Text(15, 12, 51).find("Pelk läuft ohne Log weiter."_cp), std::string::npos);
    tui::CloseAllWindows();
    // Later lines neither ask again (the empty key script would throw) nor write.
    EXPECT_NO_THROW(core::LogAction("│ Lese Daten aus x"_cp));
    EXPECT_NO_THROW(core::LogAction("└ Pelk 1.80 beendet"_cp));
    // A folder, a link to a device and a missing file are all not regular files, so this shows
    // that nothing was written in any case.
    EXPECT_FALSE(std::filesystem::is_regular_file(dir / "Pelk.LOG"));
  }
}

}  // namespace
