// The windows of the configuration problems over the main background, and
// the hand-over of the settings to the toolkit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/config.h"
#include "core/log.h"
#include "screen/config_windows.h"
#include "platform/program_dir.h"
#include "platform/cp850.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;

// Program directory handed to platform::SetProgramDir at the start of every test, before the
// defaults are loaded.
constexpr const char* kDir = "/pelk/prog/";

// Each test starts from the screen fixture with the defaults loaded and an empty temporary
// directory of its own. TearDown deletes that directory and loads the defaults again, so
// configuration values changed by one test do not carry over into the next.
class ConfigWindows : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::SetProgramDir(kDir);
    core::LoadDefaults();
    // The process id in the name keeps test processes that run side by side apart; pid 4711, for
    // example, gives pelk_config_test_4711.
    dir = std::filesystem::temp_directory_path() / ("pelk_config_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  // Undoes SetUp in reverse order: files first, then the configuration, and the screen last.
  void TearDown() override {
    std::filesystem::remove_all(dir);
    core::LoadDefaults();
    ScreenTest::TearDown();
  }
  // Checks all 80 cells of row y for the background character and colour. Each failure prints its
  // x,y, so a row that is only partly overdrawn shows exactly where.
  void ExpectBackgroundRow(int y) {
    for (int x = 1; x <= 80; ++x) {
      EXPECT_EQ(uint8_t(con->CharAt(x, y)), 0xB0) << x << "," << y;
      EXPECT_EQ(con->AttrAt(x, y), 0x1F) << x << "," << y;
    }
  }
  std::filesystem::path dir;
};

// No key is scripted, so the window's key wait throws ScriptExhausted and leaves the window drawn,
// ready for inspection.
TEST_F(ConfigWindows, MissingFileWindowOverTheBackground) {
  // Nothing scripted: the window stays open where it waits for its key.
  EXPECT_THROW(screen::ShowConfigMissing("/nix/Pelk.CFG"), platform::ScriptExhausted);
  // Width 13 + 43 = 56, height 9, centred: columns 12..68, rows 8..17.
  EXPECT_EQ(uint8_t(con->CharAt(12, 8)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(68, 8)), 0xBB);
  EXPECT_EQ(uint8_t(con->CharAt(12, 17)), 0xC8);
  EXPECT_EQ(uint8_t(con->CharAt(68, 17)), 0xBC);
  EXPECT_EQ(con->Text(33, 8, 14), "[Fehler/Error]");
  // The _cp literal turns the quote marks into the console's single-byte encoding, so the
  // comparison is byte for byte.
  EXPECT_EQ(con->Text(14, 10, 53), std::string("Kann Konfigurationsdatei »/nix/Pelk.CFG« nicht laden!"_cp));
  EXPECT_EQ(con->Text(28, 11, 24), "Setze Standardwerte ein.");
  EXPECT_EQ(con->Text(26, 12, 28), std::string("Cannot open »/nix/Pelk.CFG«!"_cp));
  EXPECT_EQ(con->Text(30, 13, 21), "Using default values.");
  // Centred like every line: 21 characters from column 30 end at 50, around the window's centre
  // column 40.
  EXPECT_EQ(con->Text(30, 15, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(14, 10), 0x3F);
  EXPECT_EQ(con->AttrAt(30, 15), 0x3E);
  // Opening the error window beeps exactly once.
  EXPECT_EQ(con->beeps(), 1);
  // The background is drawn below it.
  ExpectBackgroundRow(3);
  // The title row and the bottom row of the background stay visible beside the window.
  EXPECT_EQ(con->Text(25, 1, 45), std::string("  Pelk 1.80 - Adressen Verwaltung            "_cp));
  EXPECT_EQ(con->Text(9, 24, 63), "The Number one Cause of Computer Problems is Computer Solutions");
}

TEST_F(ConfigWindows, MissingFileKeepsDefaultsAndClosesOnAKey) {
  core::ConfigFileName = (dir / "gibtsnicht.CFG").string();
  core::TheConfig().TAGE = 99;  // to see that nothing is read
  // LoadDefaults has to put TAGE back to 3. The file name is set again afterwards, so the read
  // below uses the missing file whatever LoadDefaults did to the name.
  core::LoadDefaults();
  core::ConfigFileName = (dir / "gibtsnicht.CFG").string();
  // One key closes the window. Row 10 lies inside the former window (rows 8..17), so finding the
  // background there shows that closing restored what lay beneath.
  con->Type(" ");
  core::ReadConfigFile(screen::ConfigWindows());
  EXPECT_EQ(core::TheConfig().TAGE, 3);
  EXPECT_EQ(tui::WindowDepth(), 0);
  ExpectBackgroundRow(10);
  EXPECT_EQ(con->beeps(), 1);
}

// A directory and a named pipe both exist but are not regular files; each must bring up the same
// window as a missing file.
TEST_F(ConfigWindows, DirectoryOrPipeCountsAsMissing) {
  std::filesystem::create_directory(dir / "Ordner.CFG");
  ASSERT_EQ(::mkfifo((dir / "Pipe.CFG").c_str(), 0600), 0);
  for (const char* name : {"Ordner.CFG", "Pipe.CFG"}) {
    SCOPED_TRACE(name);
    core::ConfigFileName = (dir / name).string();
    // The beep count is taken inside the loop, so the second pass checks only its own beep.
    const int beeps = con->beeps();
    // If opening the pipe blocked, this call would never reach the key wait that throws.
    EXPECT_THROW(core::ReadConfigFile(screen::ConfigWindows()), platform::ScriptExhausted);
    const std::string all = con->Dump();
    EXPECT_NE(all.find("[Fehler/Error]"), std::string::npos);
    EXPECT_NE(all.find("Setze Standardwerte ein."), std::string::npos);
    EXPECT_EQ(con->beeps(), beeps + 1);
    // The throw left the window open; it is closed here so the next name starts on a bare
    // background.
    tui::CloseAllWindows();
  }
}

TEST_F(ConfigWindows, LongFileNameKeepsTheWindowOnTheScreen) {
  // A path of 160 characters would make the window wider than the screen.
  std::string name = "/" + std::string(150, 'd') + "/Pelk.CFG";
  EXPECT_THROW(screen::ShowConfigMissing(name), platform::ScriptExhausted);
  // Capped at 78 columns: 1..79 with the shadow in column 80.
  EXPECT_EQ(uint8_t(con->CharAt(1, 8)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(79, 8)), 0xBB);
  // The end of a line too long for the window stays visible.
  EXPECT_EQ(con->Text(66, 12, 13), std::string("d/Pelk.CFG«!"_cp) + " ");
}

TEST_F(ConfigWindows, TokenErrorWindow) {
  // The offending line is shown below the two-language message.
  EXPECT_THROW(screen::ShowTokenError("/nix/Pelk.CFG", "FOO = BAR"), platform::ScriptExhausted);
  // 76 x 8 centred: columns 2..78, rows 8..16.
  EXPECT_EQ(uint8_t(con->CharAt(2, 8)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(78, 16)), 0xBC);
  EXPECT_EQ(con->Text(30, 8, 20), "[Token Fehler/Error]");
  EXPECT_EQ(con->Text(22, 10, 37), std::string("Unbekanntes Token in »/nix/Pelk.CFG«!"_cp));
  EXPECT_EQ(con->Text(24, 11, 33), std::string("Unknown token in »/nix/Pelk.CFG«!"_cp));
  // "FOO = BAR", 9 characters from column 36, is centred on column 40 like the frame 2..78.
  EXPECT_EQ(con->Text(36, 12, 9), "FOO = BAR");
  EXPECT_EQ(con->Text(30, 14, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(30, 14), 0x3E);
  EXPECT_EQ(con->beeps(), 1);
  ExpectBackgroundRow(3);
}

TEST_F(ConfigWindows, ReadConfigFileShowsOneWindowPerUnknownLine) {
  std::filesystem::path file = dir / "Test.CFG";
  // Two unknown lines, "foo=1" and "  bar", with CRLF endings and no newline after the last line.
  std::ofstream(file, std::ios::binary) << "foo=1\r\nSPRACHE=1\r\nSOUND=nein\r\n  bar\r\nTAGE=12";
  core::ConfigFileName = file.string();
  // One key per window; the pause keeps the second key from being flushed
  // as type-ahead of the first window.
  con->Type("x");
  // Only one key is scripted, so the second error window waits and throws.
  con->Pause(10);
  EXPECT_THROW(core::ReadConfigFile(screen::ConfigWindows()), platform::ScriptExhausted);
  // The second window shows the second unknown line.
  EXPECT_EQ(con->Text(39, 12, 3), "BAR");
  // SPRACHE=1 was applied before the read stopped at the second unknown line.
  EXPECT_EQ(core::TheConfig().SPRACHE, 1);
  // The first beeped; by the second SOUND was off.
  EXPECT_EQ(con->beeps(), 1);
  tui::CloseAllWindows();

  core::LoadDefaults();
  core::ConfigFileName = file.string();
  con->Type("x");
  con->Pause(10);
  con->Type("y");
  // With a key for each window the read runs to the end. TAGE=12 sits on the last line, which has
  // no newline, and must still be read.
  core::ReadConfigFile(screen::ConfigWindows());
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(core::TheConfig().TAGE, 12);
  EXPECT_FALSE(core::TheConfig().SOUND);
  // Both keys and the pause between them have been used up.
  EXPECT_EQ(con->PendingScript(), 0u);
}

// ApplyConfigToToolkit copies colours, language, sound, message delay and the action log switch
// out of the configuration.
TEST_F(ConfigWindows, HandOverToTheToolkit) {
  core::Config& c = core::TheConfig();
  c.COLOR = {1, 2, 3, 4, 5, 6, 7, 8};
  c.SPRACHE = 1;
  c.SOUND = false;
  c.NOWAITMSG = 250;
  c.LOGACTIONS = false;
  core::ApplyConfigToToolkit();
  EXPECT_EQ(tui::ColorSlots(), (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(tui::English());
  EXPECT_EQ(tui::KeyPrompt(), "Press any key to continue");
  EXPECT_FALSE(tui::SoundOn());
  EXPECT_EQ(tui::MessageDelay(), 250);
  EXPECT_FALSE(core::LogOn);

  // A 0 in seventh place stands for the built-in colours.
  c.COLOR = {1, 2, 3, 4, 5, 6, 0, 8};
  // SPRACHE 0 selects German, which also switches the key prompt. SOUND and NOWAITMSG are left as
  // they were.
  c.SPRACHE = 0;
  c.LOGACTIONS = true;
  core::ApplyConfigToToolkit();
  EXPECT_EQ(tui::ColorSlots(), tui::kDefaultColors);
  EXPECT_FALSE(tui::English());
  EXPECT_EQ(tui::KeyPrompt(), "Weiter mit 'ner Taste");
  EXPECT_TRUE(core::LogOn);
}

}  // namespace
