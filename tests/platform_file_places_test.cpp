// Where the files live: the choice between the portable folder and the XDG
// places, the options that override it, the first start's configuration and
// the folders and files the set-up makes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_places.h"
#include "platform/program_dir.h"

namespace {

using platform::ChooseFilePlaces;
using platform::PlaceFacts;
using platform::PlaceOptions;

// One row of the rule table: the input facts and options, then the fields expected in the chosen
// FilePlaces; writeConfig says whether the set-up must write the first-start configuration.
struct PlaceCase {
  const char* name;
  PlaceFacts facts;
  PlaceOptions options;
  bool portable;
  const char* dataDir;
  const char* dataFile;
  const char* configFile;
  bool writeConfig;
};

// The program folder is fixed at "/opt/pelk/" and the working directory at "/work/here/"; in the
// table, only rows where holds and writable are both true come out portable.
PlaceFacts Facts(bool holds, bool writable, const char* xdgConfig = "", const char* xdgData = "",
                 const char* home = "/home/ute") {
  // Aggregate initialisation by position, so these values must follow the member order of
  // PlaceFacts.
  return PlaceFacts{"/opt/pelk/", holds, writable, home, xdgConfig, xdgData, "/work/here/"};
}

// Trace "/D: relative": "sub/Adr.DAT" is joined to the working directory, giving
// "/work/here/sub/Adr.DAT", while dataDir stays at the XDG default; either /C form switches off
// writing the configuration.
TEST(FilePlaces, RuleTable) {
  const PlaceCase cases[] = {
      {"portable folder", Facts(true, true), {}, true, "/opt/pelk/", "/opt/pelk/Pelk.DAT", "/opt/pelk/Pelk.CFG", false},
      {"read-only program folder",
       Facts(true, false),
       {},
       false,
       "/home/ute/.local/share/pelk/",
       "/home/ute/.local/share/pelk/Pelk.DAT",
       "/home/ute/.config/pelk/Pelk.CFG",
       true},
      {"writable but empty program folder",
       Facts(false, true),
       {},
       false,
       "/home/ute/.local/share/pelk/",
       "/home/ute/.local/share/pelk/Pelk.DAT",
       "/home/ute/.config/pelk/Pelk.CFG",
       true},
      {"XDG variables set",
       Facts(false, false, "/cfg", "/data/"),
       {},
       false,
       "/data/pelk/",
       "/data/pelk/Pelk.DAT",
       "/cfg/pelk/Pelk.CFG",
       true},
      {"relative XDG variables are ignored",
       Facts(false, false, "cfg", "data"),
       {},
       false,
       "/home/ute/.local/share/pelk/",
       "/home/ute/.local/share/pelk/Pelk.DAT",
       "/home/ute/.config/pelk/Pelk.CFG",
       true},
      {"XDG variables without a home",
       Facts(false, false, "/c", "/d", ""),
       {},
       false,
       "/d/pelk/",
       "/d/pelk/Pelk.DAT",
       "/c/pelk/Pelk.CFG",
       true},
      {"/D: absolute",
       Facts(false, false),
       {"/srv/Adr.DAT", ""},
       false,
       "/home/ute/.local/share/pelk/",
       "/srv/Adr.DAT",
       "/home/ute/.config/pelk/Pelk.CFG",
       true},
      {"/D: relative",
       Facts(false, false),
       {"sub/Adr.DAT", ""},
       false,
       "/home/ute/.local/share/pelk/",
       "/work/here/sub/Adr.DAT",
       "/home/ute/.config/pelk/Pelk.CFG",
       true},
      {"/D: relative with ./ in portable mode",
       Facts(true, true),
       {"./Adr.DAT", ""},
       true,
       "/opt/pelk/",
       "/work/here/Adr.DAT",
       "/opt/pelk/Pelk.CFG",
       false},
      {"/C: absolute: nothing written",
       Facts(false, false),
       {"", "/etc/my.CFG"},
       false,
       "/home/ute/.local/share/pelk/",
       "/home/ute/.local/share/pelk/Pelk.DAT",
       "/etc/my.CFG",
       false},
      {"/C: relative",
       Facts(true, true),
       {"", "my.CFG"},
       true,
       "/opt/pelk/",
       "/opt/pelk/Pelk.DAT",
       "/work/here/my.CFG",
       false},
  };
  // SCOPED_TRACE labels every failing expectation with the row name.
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::FilePlaces p = ChooseFilePlaces(c.facts, c.options);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.portable, c.portable);
    EXPECT_EQ(p.dataDir, c.dataDir);
    EXPECT_EQ(p.dataFile, c.dataFile);
    EXPECT_EQ(p.configFile, c.configFile);
    EXPECT_EQ(p.writeConfig, c.writeConfig);
  }
}

// Without a home folder the configuration has no default place, even with XDG_DATA_HOME set; a /C
// option or portable mode removes the need for one.
TEST(FilePlaces, NoHomeAndNoXdgIsAnErrorUnlessPortable) {
  EXPECT_NE(ChooseFilePlaces(Facts(false, true, "", "", ""), {}).error, "");
  EXPECT_NE(ChooseFilePlaces(Facts(false, true, "", "/d", ""), {}).error, "");  // no place for Pelk.CFG
  EXPECT_EQ(ChooseFilePlaces(Facts(false, true, "", "/d", ""), {"", "/x.CFG"}).error, "");
  EXPECT_EQ(ChooseFilePlaces(Facts(true, true, "", "", ""), {}).error, "");
}

// Null stands for an unset variable; the locale is German when the first set, non-empty variable,
// in the order LC_ALL, LC_MESSAGES, LANG, starts with the language "de".
TEST(FilePlaces, LanguageFromTheLocale) {
  struct {
    const char *all, *messages, *lang;
    bool german;
  } const cases[] = {
      {nullptr, nullptr, nullptr, false},       {nullptr, nullptr, "de_DE.UTF-8", true},
      {nullptr, nullptr, "de_AT", true},        {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},     {"", "", "de_CH.UTF-8", true},  // empty ones do not count
      {nullptr, "en_GB.UTF-8", "de_DE", false},                                 // LC_MESSAGES before LANG
      {"de_DE.UTF-8", "en_GB", "en_US", true},                                  // LC_ALL before everything
      {"C", nullptr, "de_DE.UTF-8", false},     {nullptr, nullptr, "dk_DK", false},
  };
  for (const auto& c : cases) {
    // "-" marks an unset variable in the trace label.
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + "/" + (c.messages ? c.messages : "-") + "/" +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(platform::GermanLocale(c.all, c.messages, c.lang), c.german);
  }
}

// Trace "  sprache = 0 ; comment\r\n" with English: the key's case and indentation stay, the
// blanks around the value go, the new value follows "=" and the rest of the line including "\r\n"
// is kept.
TEST(FilePlaces, FirstStartConfigSetsTheLanguageEntryOnly) {
  const std::string templ = "; SPRACHE: 0 Deutsch\nSCREENSAVER=60\n  sprache = 0 ; comment\r\nTAGE=3\n";
  EXPECT_EQ(platform::FirstStartConfig(templ, false),
            "; SPRACHE: 0 Deutsch\nSCREENSAVER=60\n  sprache =1; comment\r\nTAGE=3\n");
  EXPECT_EQ(platform::FirstStartConfig(templ, true),
            "; SPRACHE: 0 Deutsch\nSCREENSAVER=60\n  sprache =0; comment\r\nTAGE=3\n");
  // An entry without a line break gets none added.
  EXPECT_EQ(platform::FirstStartConfig("SPRACHE=0", false), "SPRACHE=1");
  // With no entry, "SPRACHE=1" is appended on a line of its own, and a line break is put first
  // when the text does not end in one.
  EXPECT_EQ(platform::FirstStartConfig("TAGE=3", false), "TAGE=3\nSPRACHE=1\n");
  EXPECT_EQ(platform::FirstStartConfig("", true), "SPRACHE=0\n");
}

// Reads in binary mode so that the comparisons are byte for byte; a file that cannot be opened
// gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Only the permission bits; if stat fails, the failure is recorded and the zeroed struct yields 0.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

// The test program's folder holds no Pelk.CFG, so the XDG places are used;
// the variables point them into a folder of the test's own.
class FilePlacesSetUp : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place with a unique name; the ASSERT ends the test if no folder
  // could be made.
  void SetUp() override {
    char tmpl[] = "/tmp/pelk-places-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // Each variable is saved before it is changed so TearDown can restore it, unsetting the ones
    // that were unset; LC_ALL is set to German so the template is expected unchanged.
    Remember("XDG_CONFIG_HOME");
    Remember("XDG_DATA_HOME");
    Remember("LC_ALL");
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ + "/deep/data").c_str(), 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  }
  // The error_code overloads keep TearDown from throwing. Owner rights are restored before removal
  // because a test makes a folder read-only, and its contents could not be deleted otherwise.
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    // SetUpFilePlaces moves the program folder for the whole process; resetting it keeps that from
    // reaching the next test.
    platform::SetProgramDir("");
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }
  void Remember(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::string root_;
  // std::optional tells a variable that was unset apart from one that was set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FilePlacesSetUp, FirstStartMakesOwnerOnlyPlacesAndTheConfigurationFromTheTemplate) {
  // If the build folder held Pelk.CFG the portable rule would apply and nothing below would be
  // tested.
  ASSERT_FALSE(std::filesystem::exists(platform::ExecutableDir() + "Pelk.CFG"));
  platform::FilePlaces p;
  ASSERT_EQ(platform::SetUpFilePlaces({}, &p), "");
  EXPECT_FALSE(p.portable);
  const std::string data = root_ + "/deep/data/pelk/";
  const std::string config = root_ + "/config/pelk/Pelk.CFG";
  // After set-up the program folder is the data folder.
  EXPECT_EQ(platform::ProgramDir(), data);
  EXPECT_EQ(platform::ConfigFilePath(), config);
  // Missing levels too, each owner-only.
  EXPECT_EQ(ModeOf(root_ + "/deep"), 0700u);
  EXPECT_EQ(ModeOf(data), 0700u);
  EXPECT_EQ(ModeOf(root_ + "/config/pelk"), 0700u);
  EXPECT_EQ(ModeOf(config), 0600u);

  // The build's template with the language of the locale.
  std::string templ = Slurp(platform::ConfigTemplatePath());
  // With the German locale the written configuration must equal the template byte for byte, so the
  // template must already carry the German entry.
  ASSERT_NE(templ.find("\nSPRACHE=0\n"), std::string::npos) << platform::ConfigTemplatePath();
  EXPECT_EQ(Slurp(config), templ);

  // A later start never changes it, whatever the locale says now.
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  { std::ofstream(config, std::ios::app) << "TAGE=9\n"; }
  const std::string edited = Slurp(config);
  ASSERT_EQ(platform::SetUpFilePlaces({}), "");
  EXPECT_EQ(Slurp(config), edited);
}

TEST_F(FilePlacesSetUp, EnglishLocaleGivesAnEnglishConfiguration) {
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  ASSERT_EQ(platform::SetUpFilePlaces({}), "");
  const std::string cfg = Slurp(root_ + "/config/pelk/Pelk.CFG");
  // The English entry replaces the German one rather than being added next to it.
  EXPECT_NE(cfg.find("\nSPRACHE=1\n"), std::string::npos);
  EXPECT_EQ(cfg.find("\nSPRACHE=0"), std::string::npos);
}

// With /C, no configuration file or configuration folder is created, but the data folder still is.
TEST_F(FilePlacesSetUp, ConfigurationOptionWritesNoConfiguration) {
  ASSERT_EQ(platform::SetUpFilePlaces({"", root_ + "/mine.CFG"}), "");
  EXPECT_EQ(platform::ConfigFilePath(), root_ + "/mine.CFG");
  EXPECT_FALSE(std::filesystem::exists(root_ + "/config"));
  EXPECT_FALSE(std::filesystem::exists(root_ + "/mine.CFG"));
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/deep/data/pelk"));
}

// A regular file in place of XDG_DATA_HOME makes the creation fail; the message joins the folder
// with the system's error text.
TEST_F(FilePlacesSetUp, FailureNamesTheFolderAndTheReason) {
  { std::ofstream(root_ + "/afile") << "x"; }
  ::setenv("XDG_DATA_HOME", (root_ + "/afile").c_str(), 1);
  EXPECT_EQ(platform::SetUpFilePlaces({}), "cannot create the folder " + root_ + "/afile/pelk: Not a directory");
  // Nothing was chosen: the folders stay where they were.
  EXPECT_EQ(platform::ProgramDir(), platform::ExecutableDir());
}

TEST_F(FilePlacesSetUp, ReadOnlyFolderIsNamedWithTheReason) {
  // root ignores permission bits, so the creation would succeed and the check could not fail as
  // intended.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::filesystem::create_directories(root_ + "/config");
  // Read and execute only: the folder can be entered, but "pelk" cannot be created in it. TearDown
  // gives the owner full rights back.
  std::filesystem::permissions(root_ + "/config",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(platform::SetUpFilePlaces({}), "cannot create the folder " + root_ + "/config/pelk: Permission denied");
}

}  // namespace
