// The command line of Pelk, the data-file check and the closing screen of
// the exit handler.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/exit_handler.h"
#include "platform/cp850.h"
#include "support/tui_screen_fixture.h"

using namespace platform::literals;

namespace {

struct ParseCase {
  std::vector<std::string> args;
  std::string data, config;
  bool usage;
};

TEST(AppCommandLine, OptionsAreCaseInsensitiveAndNamesKeepTheirCase) {
  const ParseCase cases[] = {
      {{}, "/prog/Pelk.DAT", "", false},
      {{"/D:Daten/Pelk01.dat"}, "Daten/Pelk01.dat", "", false},
      {{"/d:Daten/Pelk01.dat"}, "Daten/Pelk01.dat", "", false},
      {{"/c:My.Cfg"}, "/prog/Pelk.DAT", "My.Cfg", false},
      {{"/D:  spaced.DAT \t"}, "spaced.DAT", "", false},
      {{"/D:first", "/D:second"}, "second", "", false},          // the last one wins
      {{"-D:ignored", "/X:what", "plain"}, "/prog/Pelk.DAT", "", false},
      {{"/D"}, "/prog/Pelk.DAT", "", false},                      // no colon: not the option
      {{"/?"}, "/prog/Pelk.DAT", "", true},
      {{"/D:a", "/?", "/D:b"}, "a", "", true},                    // the usage ends the reading
  };
  for (const ParseCase& c : cases) {
    app::CommandLine cl = app::ParseCommandLine(c.args, "/prog/");
    std::string label;
    for (const auto& a : c.args) label += a + " ";
    EXPECT_EQ(cl.dataFile, c.data) << label;
    // Every row that names a data file other than the default one gives /D:.
    EXPECT_EQ(cl.dataGiven, c.data != "/prog/Pelk.DAT") << label;
    EXPECT_EQ(cl.configFile, c.config) << label;
    EXPECT_EQ(cl.usage, c.usage) << label;
  }
}

TEST(AppCommandLine, UsageText) {
  const auto lines = app::UsageLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Pelk Adressen Verwaltung 1.80");
  EXPECT_EQ(lines[2], "Pelk /C:ConfigFile /D:DatenDatei /?");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "z.B. Pelk /C:Pelk01.Cfg /D:Pelk01.DAT");
  EXPECT_EQ(lines[5], "benutzt die Config Einträge aus »Pelk01.CFG« und liest die Daten aus"_cp);
  EXPECT_EQ(lines[6], std::string("»Pelk01.DAT«"_cp) + "\n\r");
}

class DataFileCheck : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    tuitest::ScreenTest::SetUp();
    char templ[] = "/tmp/pelk-cl-XXXXXX";
    dir = ::mkdtemp(templ);
  }
  void TearDown() override {
    tuitest::ScreenTest::TearDown();
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
};

TEST_F(DataFileCheck, MissingFileIsCreatedEmptyAndTheNameBecomesFull) {
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  std::string path = "New.DAT";
  EXPECT_TRUE(app::CheckDataFile(path));
  EXPECT_EQ(path, std::filesystem::canonical(dir).string() + "/New.DAT");
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  // An existing file (read-only, as between runs) is opened, not touched.
  ::chmod(path.c_str(), 0444);
  std::string again = path;
  EXPECT_TRUE(app::CheckDataFile(again));
  EXPECT_EQ(again, path);
  ASSERT_EQ(::chdir("/"), 0);
}

TEST_F(DataFileCheck, OnlyARegularFileIsADataFile) {
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct {
    std::string path;
    const char* why;
  } const cases[] = {{fifo, "(Zugriff verweigert)"},
                     {"/dev/null", "(Zugriff verweigert)"},
                     {dir + "/missing/dir/Pelk.DAT", "(Pfad nicht gefunden)"}};
  for (const auto& c : cases) {
    std::string path = c.path;
    con->Key(' ');
    EXPECT_FALSE(app::CheckDataFile(path)) << path;  // refused at once, never blocking
    // The window is gone after the key; shown again without one, its reason stays readable.
    EXPECT_THROW(app::CheckDataFile(path), platform::ScriptExhausted);
    EXPECT_NE(con->RowText(12).find(c.why), std::string::npos) << path << ": " << con->RowText(12);
    tui::CloseWindow();
  }
  EXPECT_EQ(con->beeps(), 6);
}

TEST_F(DataFileCheck, UncreatableFileShowsTheMessageAndFails) {
  // A directory can be neither opened as a data file nor created, even by root.
  std::string path = dir;
  con->Key(' ');
  EXPECT_FALSE(app::CheckDataFile(path));
  EXPECT_EQ(con->beeps(), 1);
  // Shown again without a key: the texts are on the screen.
  EXPECT_THROW(app::CheckDataFile(path), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(9).find("Kann Adreßdatei nicht anlegen."_cp), std::string::npos);
  EXPECT_NE(con->RowText(11).find(dir.substr(dir.size() > 20 ? dir.size() - 20 : 0)), std::string::npos);
  EXPECT_NE(con->RowText(12).find("(Zugriff verweigert)"), std::string::npos) << con->RowText(12);
  EXPECT_NE(con->RowText(13).find("Programm abgebrochen!"), std::string::npos);
  EXPECT_NE(con->RowText(15).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(uint8_t(con->CharAt(5, 7)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(75, 17)), 0xBC);
}

TEST(AppExitHandler, ClosingScreenOfAnOrderlyEnd) {
  const std::string s = app::ExitScreenText(false, 0, false);
  EXPECT_NE(s.find("\x1b[2;1H\x1b[0;97;41m┌───────────────────────────────┐"), std::string::npos);
  EXPECT_NE(s.find("\x1b[3;1H\x1b[0;97;41m│  »Winners don't use Windows«  │"), std::string::npos);
  EXPECT_NE(s.find("\x1b[4;1H\x1b[0;97;41m└───────────────────────────────┘"), std::string::npos);
  EXPECT_NE(s.find("\x1b[?25h"), std::string::npos);  // cursor shown
  EXPECT_NE(s.find("\x1b[2J"), std::string::npos);    // screen cleared
  EXPECT_EQ(s.find("abgebrochen"), std::string::npos);
  EXPECT_TRUE(s.ends_with("\x1b[0m\x1b[7;1H"));
}

TEST(AppExitHandler, AbortLineAndReportInBothLanguages) {
  std::string s = app::ExitScreenText(true, 2, false);
  EXPECT_TRUE(s.ends_with(
      "\x1b[7;1H-=> Programm abgebrochen! <=-\r\nDOS Fehler. Fehler-Code:   2 -> Datei nicht gefunden.\r\n"))
      << s;
  s = app::ExitScreenText(true, 201, true);
  EXPECT_TRUE(s.ends_with(
      "-=> Program aborted! <=-\r\nNicht behebbarer Fehler. Fehler-Code: 201 -> Bereichsueberschreitung!\r\n"))
      << s;
  // An abort without runtime error (fatal error, SIGTERM): the line and an empty report.
  s = app::ExitScreenText(true, 0, false);
  EXPECT_TRUE(s.ends_with("-=> Programm abgebrochen! <=-\r\n\r\n")) << s;
  // What failed on which file, under the report.
  s = app::ExitScreenText(true, 5, false, "append /home/u/Pelk.$$$: Permission denied");
  EXPECT_TRUE(s.ends_with("Dateizugriff verwehrt.\r\nappend /home/u/Pelk.$$$: Permission denied\r\n")) << s;
}

}  // namespace
