// Display form of paths, the directory check of the start-up and the shared
// error box it reports through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/config.h"
#include "core/paths.h"
#include "platform/program_dir.h"
#include "core/export_error_box.h"
#include "platform/cp850.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;

// Each row gives a width n, a path and the expected display. A path that fits is returned as it
// is. A longer one keeps its last n-2 characters behind "..", so width 18 on the 19-character
// "/home/Anna/Pelk.DAT" drops "/ho" and gives "..me/Anna/Pelk.DAT". Width 10 keeps the last 8,
// "Pelk.DAT". Widths 2 and 1 give only dots, and a width of zero or below gives "". The last row
// caps the width at 80, so 78 characters follow the dots.
TEST(ShortenPath, KeepsCaseCutsTheFrontAndMarksIt) {
  struct Row {
    int n;
    std::string path, shown;
  };
  const Row rows[] = {
      {65, "/home/Anna/Pelk.DAT", "/home/Anna/Pelk.DAT"},
      {19, "/home/Anna/Pelk.DAT", "/home/Anna/Pelk.DAT"},
      {18, "/home/Anna/Pelk.DAT", "..me/Anna/Pelk.DAT"},
      {10, "/home/Anna/Pelk.DAT", "..Pelk.DAT"},
      {2, "/abc", ".."},
      {1, "/abc", "."},
      {0, "/abc", ""},
      {-3, "/abc", ""},
      {65, "", ""},
      // Never more than 80 characters.
      {200, "/" + std::string(99, 'x'), ".." + std::string(78, 'x')},
  };
  for (const Row& r : rows) EXPECT_EQ(core::ShortenPath(r.n, r.path), r.shown) << r.n << " " << r.path;
}

// Each test gets an empty temporary program directory named after the process id, with the
// configuration defaults loaded against it.
class Directories : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("pelk_paths_test_" + std::to_string(::getpid()));
    // remove_all first clears anything left from an earlier run with the same process id, so each
    // test starts from an empty directory.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The tests below expect the default BACKUP, EXPORT and MEMO directories inside dir, so the
    // program directory is set before LoadDefaults runs.
    platform::SetProgramDir(dir.string());
    core::LoadDefaults();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ScreenTest::TearDown();
  }
  // A trailing slash in rel is kept, which lets tests pass directory paths in both forms.
  std::string Path(const std::string& rel) { return (dir / rel).string(); }
  std::filesystem::path dir;
};

TEST_F(Directories, EnsureDirectoryCreatesEveryMissingLevel) {
  EXPECT_TRUE(core::EnsureDirectory(Path("a/B/c/")));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/B/c"));
  // Owner-only, every level made here.
  for (const char* made : {"a", "a/B", "a/B/c"}) {
    // Equality with owner_all means no group or other bits are set on any created level.
    EXPECT_EQ(std::filesystem::status(dir / made).permissions(), std::filesystem::perms::owner_all) << made;
  }
  EXPECT_TRUE(core::EnsureDirectory(Path("a/B/c")));  // exists already, no slash
  EXPECT_TRUE(core::EnsureDirectory(Path("a/B")));
  EXPECT_FALSE(std::filesystem::exists(dir / "a/b"));  // case kept

  // A plain file named "datei" blocks both a directory of that name and any level below it.
  std::ofstream(dir / "datei") << "x";
  EXPECT_FALSE(core::EnsureDirectory(Path("datei/")));
  EXPECT_FALSE(core::EnsureDirectory(Path("datei/unter/")));
  EXPECT_FALSE(core::EnsureDirectory(""));
}

TEST_F(Directories, StartupCreatesTheThreeDirectoriesQuietly) {
  core::CheckStartupDirectories();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "BACKUP"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "EXPORT"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "MEMO"));
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(con->beeps(), 0);
}

// With a file in MEMO's place the check fails and the box waits for a key. The key script is
// empty, so the wait throws ScriptExhausted and the box stays on screen for the checks.
TEST_F(Directories, MemoDirectoryThatCannotBeHadShowsTheErrorBox) {
  std::ofstream(dir / "MEMO") << "a file in the way";
  EXPECT_THROW(core::CheckStartupDirectories(), platform::ScriptExhausted);
  // 70 x 8 centred: columns 5..75, rows 8..16.
  EXPECT_EQ(uint8_t(con->CharAt(5, 8)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(75, 16)), 0xBC);
  EXPECT_EQ(con->Text(33, 8, 14), "[Fehler/Error]");
  EXPECT_EQ(con->Text(13, 10, 55), std::string("Einen gültigen Pfad für »MemoDir« in Pelk.Cfg eingeben!"_cp));
  EXPECT_EQ(con->AttrAt(13, 10), 0x3E);
  const std::string memo = core::TheConfig().MEMO;
  // The configured memo path is centred on row 11. For a path of length L the start column is
  // 6+35-L/2-1, so L=20 starts at column 30.
  EXPECT_EQ(con->Text(6 + 35 - int(memo.size()) / 2 - 1, 11, int(memo.size())), memo);
  EXPECT_EQ(con->AttrAt(40, 11), 0x3F);
  EXPECT_EQ(con->Text(31, 12, 19), "Pfad nicht gefunden");
  EXPECT_EQ(con->AttrAt(31, 12), 0x3E);
  EXPECT_EQ(con->Text(30, 14, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(30, 14), 0x3F);
  EXPECT_EQ(con->beeps(), 0);
  // The throw left the box open, so it is closed by hand before the second run.
  tui::CloseAllWindows();

  // With a key the start-up goes on to the export directory.
  std::filesystem::remove(dir / "EXPORT");
  // One scripted key dismisses the memo box, and the check then goes on to recreate EXPORT.
  con->Type(" ");
  core::CheckStartupDirectories();
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "EXPORT"));
}

TEST_F(Directories, ExportDirectoryErrorInEnglish) {
  tui::SetLanguage(tui::Language::English);
  std::ofstream(dir / "blocker") << "x";
  // A plain file at "blocker" makes the export path impossible to create. MEMO, checked first,
  // still gets made.
  core::TheConfig().EXPORTPFAD = Path("blocker/Export/");
  EXPECT_THROW(core::CheckStartupDirectories(), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(15, 10, 50), std::string("Enter a correct path for »ExportPfad« in Pelk.Cfg!"_cp));
  EXPECT_EQ(con->Text(33, 12, 14), "Path not found");
  EXPECT_EQ(con->Text(28, 14, 25), "Press any key to continue");
  // Memo came first and was fine.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "MEMO"));
}

// The key is typed before the call, so the box closes at once. The snapshot comparison shows every
// covered cell is restored.
TEST_F(Directories, ErrorBoxClosesOnAKeyAndRestoresTheScreen) {
  FillPattern();
  auto before = Snapshot();
  con->Type("x");
  core::ExportErrorBox(39, "Kann Datei nicht schreiben!", "/export/gmx.csv");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tui::WindowDepth(), 0);
}

}  // namespace
