// The action log: line format in both weekday languages, appends, the
// switch, and failures ending the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/runtime_error.h"

namespace {

using namespace platform::literals;

TEST(LogLine, WeekdaysOfBothLanguagesSundayFirst) {
  const char* german[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  const char* english[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(core::LogWeekday(d, false), german[d]);
    EXPECT_EQ(core::LogWeekday(d, true), english[d]);
  }
}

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
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
    core::LogOn = true;
  }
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
  EXPECT_EQ(Log().substr(Log().size() - 44), std::string("Fr 01.03.2024 00:00:00 └ Pelk 1.80 beendet\r\n"_cp));
}

TEST_F(LogFile, SwitchedOffNoFileIsCreated) {
  core::LogOn = false;
  core::LogAction("│ Loesche Meier Hans"_cp);
  EXPECT_FALSE(std::filesystem::exists(dir / "Pelk.LOG"));
}

TEST_F(LogFile, UnwritableLogEndsTheProgram) {
  // A directory in place of the log cannot be appended to, whoever runs this.
  std::filesystem::create_directory(dir / "Pelk.LOG");
  try {
    core::LogAction("x");
    FAIL() << "no runtime error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_NE(e.code, 0);
  }
}

TEST_F(LogFile, FullDiskIsTheDiskFullRuntimeError) {
  // /dev/full refuses every write with "no space left".
  std::filesystem::create_symlink("/dev/full", dir / "Pelk.LOG");
  try {
    core::LogAction("x");
    FAIL() << "no runtime error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, platform::kErrorDiskFull);
  }
}

TEST_F(LogFile, MissingProgramDirectoryEndsTheProgram) {
  platform::SetProgramDir((dir / "weg").string());
  try {
    core::LogAction("x");
    FAIL() << "no runtime error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_NE(e.code, 0);
    EXPECT_EQ(e.code, 2);  // not found (ENOENT)
  }
}

}  // namespace
