// The SQL script: its text, and MariaDB in its default strict mode loading it
// and giving every value back.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <cstdlib>

#include "export/sql_script.h"
#include "export_consumer_util.h"

namespace {

using consumertest::Cp;
using exporttest::Fields;

// Three records, shared by the script-text test and the MariaDB test, so that the server's rows
// can be checked against the same input. They cover code page 850 umlauts, quotes, backslashes,
// the LIKE characters % and _, and valid, missing and invalid dates.
std::vector<Fields> SqlCases() {
  Fields a;
  a.Name = Cp("Müller");
  a.Vorname = Cp("Jürgen");
  a.Strasse = Cp("Hauptstraße 5");
  a.Land = "D";
  a.PLZ = "12345";
  a.Ort = Cp("Köln");
  a.Telefon1 = "0221/1";
  a.TelefonK1 = "100% privat";
  a.Geboren = "29.02.1980";
  // 5 + 38 + 12 characters fill the 55 of the eMail column exactly, so a strict server must accept
  // it without cutting it.
  a.eMail = "a_b%c" + std::string(38, 'x') + "@example.org";  // 55 characters
  a.User0 = Cp("Grüße");
  Fields b;
  b.Name = "O'Brien \"Bob\" \\ x";
  b.Vorname = "under_score";
  b.Fax = "%_";
  // An empty birthday is expected as NULL in the script and from the server.
  b.Geboren = "";  // no birthday
  b.User2 = "''";
  Fields c;
  c.Name = "Zed";
  // SqlDate turns this into NULL. Telefon3 holds a date-like string that must still pass through
  // as plain text.
  c.Geboren = "31.02.1999";  // not a date
  c.Telefon3 = "1.2.1990";
  c.User1 = "\\%";
  return {a, b, c};
}

// Checks the header character for character, then the INSERT lines. Each INSERT gives ID 0, so
// auto_increment numbers the rows 1, 2, 3.
TEST(SqlScript, TextOfScript) {
  auto list = consumertest::MakeList(SqlCases());
  const std::string s = exports::SqlScript(*list);
  const std::string head =
      "SET NAMES cp850;\r\n"
      "# MySQL table for Pelk version 1.80\r\n\r\n"
      "# delete table if already exists\r\n"
      "DROP TABLE IF EXISTS Pelk;\r\n\r\n"
      "# create a new table\r\n"
      "CREATE table Pelk (\r\n"
      "  ID int unsigned not null auto_increment primary key,\r\n"
      "  Name char(30) DEFAULT '' NOT NULL,\r\n"
      "  Vorname char(30) DEFAULT '',\r\n"
      "  Strasse char(30) DEFAULT '',\r\n"
      "  Land char(3) DEFAULT '',\r\n"
      "  PLZ char(10) DEFAULT '',\r\n"
      "  Ort char(30) DEFAULT '',\r\n"
      "  Telefon1 char(20) DEFAULT '',\r\n"
      "  TelefonK1 char(15) DEFAULT '',\r\n"
      "  Telefon2 char(20) DEFAULT '',\r\n"
      "  TelefonK2 char(15) DEFAULT '',\r\n"
      "  Telefon3 char(20) DEFAULT '',\r\n"
      "  TelefonK3 char(15) DEFAULT '',\r\n"
      "  Fax char(20) DEFAULT '',\r\n"
      "  Geboren Date DEFAULT '1900-01-01',\r\n"
      "  eMail char(55) DEFAULT '',\r\n"
      "  User0 char(55) DEFAULT '',\r\n"
      "  User1 char(25) DEFAULT '',\r\n"
      "  User2 char(25) DEFAULT '',\r\n"
      "  key IdxName (Name)\r\n"
      ");\r\n\r\n"
      "#insert values\r\n\r\n";
  ASSERT_EQ(s.substr(0, head.size()), head);
  // The expected text shows quotes, double quotes and backslashes each getting a backslash, while
  // % and _ stay as written. For example, the input \% becomes \\% in the script.
  EXPECT_EQ(s.substr(head.size()),
            Cp("INSERT INTO Pelk values (0,'Müller','Jürgen','Hauptstraße 5','D','12345','Köln','0221/1',"
               "'100% privat','','','','','','1980-02-29','a_b%c" +
               std::string(38, 'x') +
               "@example.org','Grüße','','');\r\n"
               "INSERT INTO Pelk values (0,'O\\'Brien \\\"Bob\\\" \\\\ x','under_score','','','','','','','','','','',"
               "'%_',NULL,'','','','\\'\\'');\r\n"
               "INSERT INTO Pelk values (0,'Zed','','','','','','','','','','1.2.1990','','',NULL,'','','\\\\%','');"
               "\r\n"));
}

// SqlDate gives a quoted ISO date for a valid dd.mm.yyyy and NULL otherwise. 29.02.2000 is valid
// but 29.02.1900 is not. 31.04 and month 13 fail. So do a one-digit day, a two-digit year, another
// separator and year 0999, while 1899 is still accepted.
TEST(SqlScript, Dates) {
  const std::pair<const char*, const char*> cases[] = {
      {"29.02.1980", "'1980-02-29'"}, {"06.12.2001", "'2001-12-06'"}, {"31.12.1899", "'1899-12-31'"},
      {"29.02.1900", "NULL"},         {"29.02.2000", "'2000-02-29'"}, {"31.04.2001", "NULL"},
      {"00.01.2001", "NULL"},         {"01.13.2001", "NULL"},         {"", "NULL"},
      {"1.2.1990", "NULL"},           {"01.02.90", "NULL"},           {"01-02-1990", "NULL"},
      {"01.02.0999", "NULL"},         {"ab.cd.efgh", "NULL"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(exports::SqlDate(in), out) << in;
}

// ---------------------------------------------------------------- MariaDB

// A server of our own: data directory and socket in a scratch directory, no
// network, stopped at the end.
class MariaDb : public ::testing::Test {
 protected:
  // Starts the server once for the whole suite. Failures are kept in startError_ rather than
  // asserted, so that each test's SetUp can report them. When the tools are missing, it returns
  // before doing anything.
  static void SetUpTestSuite() {
    if (!Available()) return;
    dir_ = new consumertest::ScratchDir("mariadb");
    const std::string d = dir_->path();
    // When run as root, --user=root is passed to both the installer and the server.
    const std::string user = ::geteuid() == 0 ? " --user=root" : "";
    const auto init = consumertest::Run("mariadb-install-db --no-defaults --auth-root-authentication-method=normal"
                                      " --skip-test-db" + user + " --datadir=" + d + "data > " + d + "init.log");
    if (init.status != 0) {
      startError_ = "mariadb-install-db failed: " + consumertest::ReadFile(d + "init.log") + init.output;
      return;
    }
    // The trailing & puts the server in the background, so Run returns at once and the loop below
    // polls it.
    consumertest::Run("mariadbd --no-defaults" + user + " --datadir=" + d + "data --socket=" + d +
                    "sock --skip-networking --pid-file=" + d + "pid --log-error=" + d + "error.log &");
    // Waits for the server (a real process: real time, at most a minute).
    for (int i = 0; i < 600; ++i) {
      if (consumertest::Run(Client() + " -e 'SELECT 1'").status == 0) {
        running_ = true;
        return;
      }
      const timespec t{0, 100'000'000};
      ::nanosleep(&t, nullptr);
    }
    startError_ = "mariadbd did not start: " + consumertest::ReadFile(d + "error.log");
  }

  // Reads the pid before the shutdown. kill with signal 0 only probes whether the process still
  // exists, and the wait lasts at most 300 × 100 ms = 30 s. An empty pid file skips the wait.
  static void TearDownTestSuite() {
    if (dir_) {
      const std::string pid = consumertest::ReadFile(dir_->path() + "pid");
      consumertest::Run("mariadb-admin --no-defaults -S " + dir_->path() + "sock -u root shutdown");
      // The server is gone once its pid is; the directory can go then.
      for (int i = 0; i < 300 && !pid.empty() && ::kill(std::atoi(pid.c_str()), 0) == 0; ++i) {
        const timespec t{0, 100'000'000};
        ::nanosleep(&t, nullptr);
      }
      delete dir_;
      dir_ = nullptr;
    }
  }

  static bool Available() {
    return consumertest::Found("command -v mariadbd && command -v mariadb-install-db && command -v mariadb");
  }

  // Connects as root over the socket in the scratch directory, with --no-defaults so that no
  // option file on the host takes part.
  static std::string Client() { return "mariadb --no-defaults -S " + dir_->path() + "sock -u root"; }

  void SetUp() override {
    PELK_REQUIRE_CONSUMER(Available(), "mariadb-server");
    ASSERT_TRUE(running_) << startError_;
  }

  static inline consumertest::ScratchDir* dir_ = nullptr;
  static inline bool running_ = false;
  static inline std::string startError_;
};

TEST_F(MariaDb, StrictServerLoadsEveryRowAndGivesEveryValueBack) {
  // Strict mode is what makes an over-long value or a bad date fail the load instead of being
  // stored changed.
  const auto mode = consumertest::Run(Client() + " -B -N -e 'SELECT @@sql_mode'");
  ASSERT_EQ(mode.status, 0) << mode.output;
  EXPECT_NE(mode.output.find("STRICT_TRANS_TABLES"), std::string::npos) << mode.output;
  ASSERT_EQ(consumertest::Run(Client() + " -e 'CREATE DATABASE pelk'").status, 0);

  auto list = consumertest::MakeList(SqlCases());
  const std::string script = dir_->path() + "Pelk.SQL";
  consumertest::WriteFile(script, exports::SqlScript(*list));
  // Twice: the script replaces the table it made before.
  for (int run = 0; run < 2; ++run) {
    const auto load = consumertest::Run(Client() + " pelk < " + script);
    ASSERT_EQ(load.status, 0) << load.output;
    EXPECT_EQ(load.output, "");
  }
  // The values are fetched as UTF-8 to compare with the literals. -N leaves out column names, -r
  // prints backslashes as they are, and NULL appears as the word NULL.
  const auto rows = consumertest::Run(Client() +
                                    " --default-character-set=utf8mb4 -B -N -r -e 'SELECT * FROM Pelk ORDER BY ID' pelk");
  ASSERT_EQ(rows.status, 0) << rows.output;
  EXPECT_EQ(rows.output,
            "1\tMüller\tJürgen\tHauptstraße 5\tD\t12345\tKöln\t0221/1\t100% privat\t\t\t\t\t\t1980-02-29\ta_b%c" +
                std::string(38, 'x') +
                "@example.org\tGrüße\t\t\n"
                "2\tO'Brien \"Bob\" \\ x\tunder_score\t\t\t\t\t\t\t\t\t\t\t%_\tNULL\t\t\t\t''\n"
                "3\tZed\t\t\t\t\t\t\t\t\t\t1.2.1990\t\t\tNULL\t\t\t\\%\t\n");
}

}  // namespace
