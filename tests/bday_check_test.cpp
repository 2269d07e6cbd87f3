/*
 * Tests the birthday check. Each test writes a data file of raw address records into its own
 * temporary directory and runs bday::CheckBirthdays for a fixed day. It then compares the captured
 * output lines, the returned counts and the semaphore file. The fixture routes all output into a
 * string without colours or bell and installs a fake clock, so beeps and pauses take no real time;
 * TearDown undoes both. Further tests cover the age text, the melody's notes and how the melody is
 * played against the fake clock.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bday/check_birthdays.h"
#include "bday/melody.h"
#include "bday/output.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "store/address_record.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using dates::Date;

// Only name, first name and birth date are set; every other field stays zero-initialised.
store::AddressRecord Person(std::string_view name, std::string_view first, std::string_view born) {
  store::AddressRecord r{};
  r.Name.assign_clean(name);
  r.Vorname.assign_clean(first);
  r.Geboren.assign_clean(born);
  return r;
}

// The records are laid end to end as their raw bytes, so each one adds exactly
// sizeof(AddressRecord) bytes to the file.
std::string Bytes(const std::vector<store::AddressRecord>& records) {
  std::string s;
  for (const auto& r : records) s.append(reinterpret_cast<const char*>(&r), sizeof r);
  return s;
}

// The file is read in binary, so CR LF line endings are compared byte for byte.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BdayCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the directories of parallel runs and of different
    // tests apart; remove_all clears anything left over from an earlier run that failed.
    dir_ = fs::temp_directory_path() / ("bday_check_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    platform::SetClock(std::make_unique<platform::FakeClock>());  // beeps take no real time
    bday::Output& o = bday::TheOutput();
    // Output is appended to out_ instead of going to a terminal, and colours and bell are off, so
    // lines compare as plain text unless a test turns them on.
    o.capture = &out_;
    o.colours = false;
    o.bell = false;
    o.current = -1;
    options_.dataFile = (dir_ / "Pelk.DAT").string();
    // This path appears in the abort message after a read error.
    options_.programPath = "/opt/pelk/Pelkbday";
  }
  void TearDown() override {
    bday::TheOutput().capture = nullptr;
    platform::SetClock(nullptr);
    // Owner write is added back because the check leaves the data file read-only; ec_ keeps these
    // calls from throwing when the file or directory is missing.
    fs::permissions(dir_ / "Pelk.DAT", fs::perms::owner_write, fs::perm_options::add, ec_);
    fs::remove_all(dir_, ec_);
  }
  void WriteData(const std::string& bytes) {
    std::ofstream(options_.dataFile, std::ios::binary) << bytes;
  }
  // Splits the captured output at each newline. A trailing piece without a newline becomes the
  // last line, and a final newline adds no empty line.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = out_.find('\n', start)) != std::string::npos; start = nl + 1)
      lines.push_back(out_.substr(start, nl - start));
    if (start < out_.size()) lines.push_back(out_.substr(start));
    return lines;
  }

  fs::path dir_;
  std::string out_;
  bday::Options options_;
  std::error_code ec_;
};

// The birth dates below are chosen relative to 10 June 2001.
const Date kToday{2001, 6, 10};

TEST_F(BdayCheck, ListsTodayTomorrowAndLater) {
  WriteData(Bytes({store::HeaderRecord(), Person("Vider", "Idez", "10.06.1968"), Person("Morgen", "Max", "11.06.70"),
                   Person("Bald", "Berta", "15.06.1990"), Person("Spaeter", "Sam", "16.06.1990"),
                   Person("Gestern", "Gerd", "09.06.1990"), Person("Ohne", "Datum", ""),
                   Person("Falsch", "Datum", "31.02.1990")}));
  // With 5 days ahead, 15.06 (five days off) is listed but 16.06 (six days) is not. 09.06 was
  // yesterday, so its next birthday is almost a year away.
  options_.daysAhead = 5;
  options_.semaphore = (dir_ / "Pelk.Geb").string();
  const auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_TRUE(r.fileFound);
  EXPECT_FALSE(r.readError);
  // The header record is not counted, so seven addresses. Three are found: today, tomorrow and in
  // five days. The empty date and 31.02 are skipped.
  EXPECT_EQ(r.records, 7);
  EXPECT_EQ(r.found, 3);
  EXPECT_TRUE(r.birthdayToday);
  // The age 33 is 2001 minus 1968. The two-digit year "70" still yields a listed birthday, and
  // lines for later days show no age.
  const std::vector<std::string> expected = {
      "Lese aus »" + options_.dataFile + "«",
      "Vider Idez - 10.06.1968 - 33",
      "Morgen Max - Geburtstag morgen",
      "Bald Berta - Geburtstag in 5 Tagen",
      "7 Adressen durchsucht.",
  };
  EXPECT_EQ(Lines(), expected);
  // Only today's birthdays go into the semaphore, one CR LF line each, with the age after "-=>".
  EXPECT_EQ(ReadFile(dir_ / "Pelk.Geb"), "Vider Idez -=> 33\r\n");
}

TEST_F(BdayCheck, ColoursOfTheLines) {
  WriteData(Bytes({store::HeaderRecord(), Person("Heute", "A", "10.06.1968"), Person("Morgen", "B", "11.06.1970"),
                   Person("Bald", "C", "13.06.1970")}));
  options_.daysAhead = 3;
  bday::TheOutput().colours = true;
  bday::CheckBirthdays(options_, kToday);
  // These are the ANSI codes for bright green, bright cyan, bright white and light grey. Today's
  // line is green, tomorrow's cyan, later ones white, and the read and count lines grey.
  const std::string green = "\x1b[92m", cyan = "\x1b[96m", white = "\x1b[97m", grey = "\x1b[37m";
  EXPECT_NE(out_.find(grey + "Lese aus »"), std::string::npos) << out_;
  EXPECT_NE(out_.find(green + "Heute A - 10.06.1968 - 33\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find(cyan + "Morgen B - Geburtstag morgen\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find(white + "Bald C - Geburtstag in 3 Tagen\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find(grey + "3 Adressen durchsucht.\n"), std::string::npos) << out_;
}

TEST_F(BdayCheck, Ages) {
  struct Case {
    const char* born;
    const char* age;
  } cases[] = {
      {"10.06.1968", "33"}, {"10.06.68", "33"},  {"10.06.01", "0"},   {"10.06.02", "99"},
      {"10.06.2001", "0"},  {"10.06.2002", "?"}, {"10.06.", "?"},     {"10.06.968", "?"},
      {"10.06.19x8", "?"},  {"10.06", "?"},      {"10.06.1968 ", "?"}, {"", "?"},
  };
  // Against 2001, a two-digit year up to 01 counts as 20xx and a later one as 19xx, so "02" gives
  // 99. A year after 2001 gives "?", as does any text other than dd.mm. followed by exactly two or
  // four digits; a trailing blank also gives "?".
  for (const Case& c : cases) EXPECT_EQ(bday::AgeText(c.born, 2001), c.age) << c.born;
}

TEST_F(BdayCheck, LeapDayAndTurnOfTheYear) {
  WriteData(Bytes({store::HeaderRecord(), Person("Schalt", "Tag", "29.02.1980")}));
  // 2001 has no 29 February, so the leap-day birthday falls on 28 February; the age is 21, which
  // is 2001 minus 1980.
  auto r = bday::CheckBirthdays(options_, Date{2001, 2, 28});
  EXPECT_TRUE(r.birthdayToday);
  EXPECT_NE(out_.find("Schalt Tag - 29.02.1980 - 21\n"), std::string::npos) << out_;

  out_.clear();
  // In 2004, 29 February exists and is tomorrow; with 0 days ahead nothing is found.
  r = bday::CheckBirthdays(options_, Date{2004, 2, 28});  // leap year: tomorrow
  EXPECT_FALSE(r.birthdayToday);
  EXPECT_EQ(r.found, 0);

  out_.clear();
  WriteData(Bytes({store::HeaderRecord(), Person("Neu", "Jahr", "01.01.1990")}));
  options_.semaphore = (dir_ / "Pelk.Geb").string();
  options_.daysAhead = 1;
  // 2004 has 366 days, so 1 January of the next year is one day after 31 December. It is listed as
  // tomorrow, and the semaphore is created but stays empty because no birthday is today.
  r = bday::CheckBirthdays(options_, Date{2004, 12, 31});  // 365 - 365 would say today
  EXPECT_FALSE(r.birthdayToday);
  EXPECT_NE(out_.find("Neu Jahr - Geburtstag morgen\n"), std::string::npos) << out_;
  EXPECT_EQ(ReadFile(dir_ / "Pelk.Geb"), "");
}

// A birthday tomorrow leaves an empty semaphore. A run that finds nothing deletes a semaphore left
// from before.
TEST_F(BdayCheck, SemaphoreEmptyForTomorrowAndGoneWithoutBirthdays) {
  WriteData(Bytes({store::HeaderRecord(), Person("Morgen", "Max", "11.06.1970")}));
  options_.semaphore = (dir_ / "Pelk.Geb").string();
  options_.daysAhead = 3;
  auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.found, 1);
  EXPECT_FALSE(r.birthdayToday);
  ASSERT_TRUE(fs::exists(dir_ / "Pelk.Geb"));
  EXPECT_EQ(fs::file_size(dir_ / "Pelk.Geb"), 0u);

  // The stale content shows that the file is removed, not merely emptied.
  std::ofstream(dir_ / "Pelk.Geb") << "old\r\n";
  options_.daysAhead = 0;
  r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.found, 0);
  EXPECT_FALSE(fs::exists(dir_ / "Pelk.Geb"));
  // The header is not counted, so one address is reported.
  EXPECT_EQ(Lines().back(), "1 Adressen durchsucht.");
}

// A missing data file gives one message followed by the bell byte \a, since the bell is on here.
// The semaphore is left as it was.
TEST_F(BdayCheck, MissingAndEmptyDataFile) {
  options_.semaphore = (dir_ / "Pelk.Geb").string();
  std::ofstream(dir_ / "Pelk.Geb") << "old\r\n";
  bday::TheOutput().bell = true;
  auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_FALSE(r.fileFound);
  EXPECT_EQ(out_, "Datei »" + options_.dataFile + "« nicht gefunden !\n\a");
  EXPECT_EQ(ReadFile(dir_ / "Pelk.Geb"), "old\r\n");  // not touched

  out_.clear();
  WriteData("");
  // An empty data file is reported exactly like a missing one.
  r = bday::CheckBirthdays(options_, kToday);
  EXPECT_FALSE(r.fileFound);
  EXPECT_EQ(out_, "Datei »" + options_.dataFile + "« nicht gefunden !\n\a");

  // A directory or a pipe is no data file either: the directory keeps its
  // permissions, and the pipe, which nobody writes to, does not block.
  const fs::path sub = dir_ / "sub";
  fs::create_directory(sub);
  // The permissions are recorded because the check makes the data file read-only at its end, and a
  // directory given as the data file must not be changed that way.
  const fs::perms before = fs::status(sub).permissions();
  const fs::path fifo = dir_ / "fifo";
  // No one ever opens the pipe for writing, so an open that waited for a writer would hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& p : {sub, fifo}) {
    out_.clear();
    options_.dataFile = p.string();
    r = bday::CheckBirthdays(options_, kToday);
    EXPECT_FALSE(r.fileFound) << p;
    EXPECT_EQ(out_, "Datei »" + options_.dataFile + "« nicht gefunden !\n\a") << p;
  }
  EXPECT_EQ(fs::status(sub).permissions(), before);
}

TEST_F(BdayCheck, PieceOfARecordIsAReadError) {
  std::string bytes = Bytes({store::HeaderRecord(), Person("Vider", "Idez", "10.06.1968")});
  // 100 stray bytes follow the last whole record.
  bytes += std::string(100, 'x');
  WriteData(bytes);
  options_.semaphore = (dir_ / "Pelk.Geb").string();
  const auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_TRUE(r.readError);
  // After the complete records come an empty line, the read error and the abort line with
  // programPath. The count line is missing.
  const std::vector<std::string> expected = {
      "Lese aus »" + options_.dataFile + "«",
      "Vider Idez - 10.06.1968 - 33",
      "",
      "Fehler bein Lesen von »" + options_.dataFile + "«",
      "/opt/pelk/Pelkbday abgebrochen !",
  };
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(ReadFile(dir_ / "Pelk.Geb"), "Vider Idez -=> 33\r\n");  // as far as it was written
}

TEST_F(BdayCheck, SemaphoreProblems) {
  const std::string data = Bytes({store::HeaderRecord(), Person("Vider", "Idez", "10.06.1968")});
  WriteData(data);
  // The parent directory does not exist, so the semaphore cannot be created. The message comes
  // first, before the "Lese aus" line, and the check still finds the birthday.
  options_.semaphore = (dir_ / "fehlt" / "Pelk.Geb").string();
  auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_TRUE(r.birthdayToday);
  EXPECT_EQ(Lines().front(), "Kann Semaphore »" + options_.semaphore + "« nicht schreiben!");

  // A semaphore that is no file of ours (a pipe here) is written but never
  // removed when there is no birthday.
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader holds the pipe open so writing to it can succeed. O_NONBLOCK keeps this open from
  // waiting for a writer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  out_.clear();
  options_.semaphore = fifo.string();
  // Nothing is due on 20 January with 0 days ahead, which is the case where a semaphore would be
  // removed.
  r = bday::CheckBirthdays(options_, Date{2001, 1, 20});
  EXPECT_EQ(r.found, 0);
  EXPECT_TRUE(fs::exists(fifo));
  ::close(reader);
  // Without a reader the pipe cannot be written: reported, the check goes on.
  out_.clear();
  r = bday::CheckBirthdays(options_, kToday);
  EXPECT_TRUE(r.birthdayToday);
  EXPECT_EQ(Lines().front(), "Kann Semaphore »" + options_.semaphore + "« nicht schreiben!");

  // A link at the semaphore's name is refused; what it points to stays.
  const fs::path victim = dir_ / "victim";
  { std::ofstream(victim) << "precious"; }
  // The link points at an existing file whose content must survive.
  fs::create_symlink(victim, dir_ / "link.Geb");
  out_.clear();
  options_.semaphore = (dir_ / "link.Geb").string();
  r = bday::CheckBirthdays(options_, kToday);
  EXPECT_TRUE(r.birthdayToday);
  EXPECT_EQ(Lines().front(), "Kann Semaphore »" + options_.semaphore + "« nicht schreiben!");
  EXPECT_EQ(ReadFile(victim.string()), "precious");

  // The data file itself is refused, never truncated.
  out_.clear();
  // Even with the semaphore refused, the data file is still read, so one record is counted.
  options_.semaphore = options_.dataFile;
  r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.records, 1);
  EXPECT_EQ(Lines().front(), "Kann Semaphore »" + options_.semaphore + "« nicht schreiben!");
  EXPECT_EQ(ReadFile(options_.dataFile), data);
}

TEST_F(BdayCheck, DataFileEndsReadOnly) {
  WriteData(Bytes({store::HeaderRecord()}));
  // Owner and group write bits are set beforehand, so the check below shows that all three write
  // bits are cleared. A file holding only the header counts zero addresses.
  fs::permissions(options_.dataFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
  const auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.records, 0);
  const auto perms = fs::status(options_.dataFile).permissions();
  EXPECT_EQ(perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write), fs::perms::none);
  EXPECT_EQ(Lines().back(), "0 Adressen durchsucht.");
}

TEST_F(BdayCheck, HeaderlessFileAndHostileNames) {
  // No header: the first record is an address. A name with control bytes
  // never reaches the terminal as such.
  std::string evil = "Evil";
  evil += char(0x1b);
  evil += "[2J";
  // The _cp literals store the names in code page 850; they are expected back as UTF-8 text.
  // Without a header, both records count as addresses.
  WriteData(Bytes({Person(evil, "Eve", "10.06.1968"), Person("Müller"_cp, "Jörg"_cp, "11.06.1968")}));
  options_.daysAhead = 1;
  const auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.records, 2);
  EXPECT_EQ(out_.find('\x1b'), std::string::npos) << out_;
  // The escape byte is shown as ←, so the terminal never receives the sequence.
  EXPECT_NE(out_.find("Evil←[2J Eve - 10.06.1968 - 33\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("Müller Jörg - Geburtstag morgen\n"), std::string::npos) << out_;
}

TEST_F(BdayCheck, ImpossibleBirthdaysNeverListed) {
  // However many days ahead: a day that does not exist is no birthday.
  WriteData(Bytes({store::HeaderRecord(), Person("Feb", "A", "31.02.1990"), Person("Null", "B", "00.00.1990"),
                   Person("Jan", "C", "32.01.1990"), Person("Monat", "D", "15.13.1990"),
                   Person("Echt", "E", "09.06.1990")}));
  // However far ahead, only real dates count. 09.06 is 364 days after 10.06.2001, since no 29
  // February lies between them.
  options_.daysAhead = 1000000;
  const auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.records, 5);
  EXPECT_EQ(r.found, 1);
  const std::vector<std::string> expected = {
      "Lese aus »" + options_.dataFile + "«",
      "Echt E - Geburtstag in 364 Tagen",
      "5 Adressen durchsucht.",
  };
  EXPECT_EQ(Lines(), expected);
}

TEST_F(BdayCheck, ManyAddressesCounted) {
  std::vector<store::AddressRecord> records{store::HeaderRecord()};
  // Twelve addresses without a birth date are counted but never found.
  for (int i = 0; i < 12; ++i) records.push_back(Person("Name" + std::to_string(i), "X", ""));
  WriteData(Bytes(records));
  const auto r = bday::CheckBirthdays(options_, kToday);
  EXPECT_EQ(r.records, 12);
  EXPECT_EQ(r.found, 0);
  EXPECT_EQ(Lines().back(), "12 Adressen durchsucht.");
}

TEST(BdayMelody, Notes) {
  const auto& m = bday::Melody();
  EXPECT_EQ(m[0].hz, 327);
  EXPECT_EQ(m[0].ms, 300);
  EXPECT_EQ(m[1].ms, 150);
  EXPECT_EQ(m[2].hz, 368);
  EXPECT_EQ(m[4].hz, 436);
  // A frequency of 0 marks a rest; 150 ms is the shortest duration.
  EXPECT_EQ(m[6].hz, 0);  // a rest
  EXPECT_EQ(m[16].hz, 654);
  EXPECT_EQ(m[22].hz, 589);
  EXPECT_EQ(m[28].hz, 0);
  int units = 0;
  // Every duration is a whole multiple of 150 ms, so summing ms/150 gives the melody's length in
  // those units.
  for (const auto& n : m) units += n.ms / 150;
  EXPECT_EQ(units, 56);
}

TEST(BdayMelody, TwoRoundsOrUntilAKey) {
  platform::SetClock(std::make_unique<platform::FakeClock>());
  std::vector<std::pair<int, int>> played;
  auto tone = [&](int hz, int ms) { played.emplace_back(hz, ms); };
  const int64_t start = platform::NowMs();
  bday::PlayMelody([] { return false; }, tone);
  // Two rounds of the 29 notes give 58. Each note is followed by a 20 ms pause on the fake clock,
  // while the tone callback itself advances no time.
  EXPECT_EQ(played.size(), 58u);
  EXPECT_EQ(played[29], played[0]);
  EXPECT_EQ(platform::NowMs() - start, 58 * 20);  // the pauses between the notes

  played.clear();
  // The key check returns true once three notes have sounded, which stops the melody.
  bday::PlayMelody([&] { return played.size() >= 3; }, tone);
  EXPECT_EQ(played.size(), 3u);  // ends after the note that was sounding
  platform::SetClock(nullptr);
}

}  // namespace
