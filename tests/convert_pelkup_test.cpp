// Pelkup on files of the versions 1.20, 1.30, 1.40 and 1.50 built here byte
// by byte from the old layouts: the dialogue, the messages, the exit codes
// and the exact bytes of the converted file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/pelkup.h"
#include "convert/version.h"

namespace fs = std::filesystem;

namespace {

// A field: its offset in the old record of 1.50, of 1.30/1.40 (1.20 is the
// same, without eMail), and in the current record.
struct Field {
  const char* name;
  size_t off150, off130, offNew;
};
// The 1.30/1.40 offsets run 5 bytes behind 1.50 from Telefon2 on, because Telefon1 is 16 bytes
// there (length byte plus 15) against 21 in 1.50. In the new record User1 and User2 come before
// User0, and MemoDatei moves to the end.
constexpr Field kFields[] = {
    {"Name", 0, 0, 0},          {"Vorname", 31, 31, 31},    {"Strasse", 62, 62, 62},
    {"PLZ", 93, 93, 93},        {"Ort", 104, 104, 104},     {"Land", 135, 135, 135},
    {"Telefon1", 139, 139, 139}, {"Telefon2", 160, 155, 160}, {"Telefon3", 181, 171, 181},
    {"TelefonK1", 202, 187, 202}, {"TelefonK2", 218, 203, 218}, {"TelefonK3", 234, 219, 234},
    {"Fax", 250, 235, 250},     {"Geboren", 271, 251, 271}, {"User0", 282, 262, 334},
    {"MemoDatei", 334, 314, 447}, {"User1", 347, 327, 282},  {"User2", 373, 353, 308},
    {"eMail", 403, 383, 390},
};
// The Kennung is a single byte; the Gruppen value is 4 bytes, written low byte first by OldRecord
// and NewRecord.
constexpr size_t kKennung150 = 333, kKennung130 = 313, kKennungNew = 446;
constexpr size_t kGruppen150 = 399, kGruppen130 = 379, kGruppenNew = 460;

using Values = std::vector<std::pair<std::string, std::string>>;  // field, text

// Writes a length-prefixed string: the size as one byte at off, the characters right after it.
// Nothing pads or cuts the text, so callers keep each text within its field's width.
void Put(std::string& rec, size_t off, const std::string& text) {
  rec[off] = static_cast<char>(text.size());
  for (size_t i = 0; i < text.size(); ++i) rec[off + 1 + i] = text[i];
}

// version: 120, 130, 140 or 150.
std::string OldRecord(int version, const Values& values, uint8_t kennung = 0, uint32_t groups = 0) {
  // Record sizes of the old layouts: 454 bytes for 1.50, 434 for 1.30/1.40, 383 for 1.20; 434 -
  // 383 = 51 is the eMail field with its length byte.
  size_t size = version == 150 ? 454 : version == 120 ? 383 : 434;
  std::string rec(size, '\0');
  for (const auto& [field, text] : values) {
    for (const Field& f : kFields) {
      if (field != f.name) continue;
      // 1.20 has no eMail field, so an eMail value is dropped from its record.
      if (version == 120 && field == "eMail") continue;
      Put(rec, version == 150 ? f.off150 : f.off130, text);
    }
  }
  size_t k = version == 150 ? kKennung150 : kKennung130;
  size_t g = version == 150 ? kGruppen150 : kGruppen130;
  rec[k] = static_cast<char>(kennung);
  // Little-endian: groups 0x101 becomes the bytes 01 01 00 00.
  for (int i = 0; i < 4; ++i) rec[g + static_cast<size_t>(i)] = static_cast<char>(groups >> (8 * i));
  return rec;
}

// Builds a record in the current 464-byte layout from the same field/text pairs, so a converted
// file can be compared byte for byte with OldRecord's input.
std::string NewRecord(const Values& values, uint8_t kennung = 0, uint32_t groups = 0) {
  std::string rec(464, '\0');
  for (const auto& [field, text] : values)
    for (const Field& f : kFields)
      if (field == f.name) Put(rec, f.offNew, text);
  rec[kKennungNew] = static_cast<char>(kennung);
  for (int i = 0; i < 4; ++i) rec[kGruppenNew + static_cast<size_t>(i)] = static_cast<char>(groups >> (8 * i));
  return rec;
}

std::string OldHeader(int version, const std::string& versionText) {
  // A header is a record of its own version whose Name carries the version text, with "30" in
  // Vorname and "15" in Telefon1 as the converter is expected to carry over.
  return OldRecord(version, {{"Name", "PelkDatenVersion " + versionText}, {"Vorname", "30"}, {"Telefon1", "15"}});
}

const std::string kBanner =
    "Pelkup - 32bit - v1.80 - Konvertiert Pelk Daten nach v1.6x\n"
    "Liest die Versionen 1.20, 1.30, 1.40 und 1.50 - 16.05.2001\n";
// The prompt ends without a newline because the answer is typed on the same line.
const std::string kAsk =
    "Kann's losgehn? / Ready to convert?\n"
    "Wenn JA bitte \"RHX BRUU\" (ohne Anführungszeichen) eingeben\n"
    "Type \"RHX BRUU\" (without quotes) to start: ";

class PelkupTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary directory; the loops in some tests call SetUp and TearDown
  // again to get a new one per version.
  void SetUp() override {
    char tmpl[] = "/tmp/pelkup_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream in(dir_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) { return fs::exists(dir_ + name); }

  // Runs the converter on a scripted answer in place of the keyboard and captures everything it
  // prints. Instead of touching a real keyboard, the key callbacks only count how often the
  // converter drops waiting keys and waits for one.
  int Run(const std::string& answer) {
    std::istringstream in(answer);
    std::ostringstream out;
    convert::PelkupIo io;
    io.in = &in;
    io.out = &out;
    io.dir = dir_;
    io.discardKeys = [this] { ++discards_; };
    io.waitKey = [this] { ++keys_; };
    int code = convert::RunPelkup(io);
    output_ = out.str();
    return code;
  }

  std::string dir_;
  std::string output_;
  int keys_ = 0;
  int discards_ = 0;
};

// Expected results: the digits of "x.yz" read as one number, so "1.50" is 150 and "1.2" is 12; a
// name without a readable number, empty input or an unreadable file gives 0.
TEST(VersionTest, NumberFromTheFirstThirtyBytes) {
  auto header = [](const std::string& name) {
    std::string bytes(1, static_cast<char>(name.size()));
    // Produces exactly 30 bytes: a length byte, the name, then zero padding.
    return (bytes + name + std::string(40, '\0')).substr(0, 30);
  };
  EXPECT_EQ(convert::VersionFromBytes(header("PelkDatenVersion 1.50")), 150);
  // The byte 26 and "30" after the number do not change the result, 180.
  EXPECT_EQ(convert::VersionFromBytes(header("PelkDatenVersion 1.80\x1a" "30")), 180);
  EXPECT_EQ(convert::VersionFromBytes(header("PelkDatenVersion 1.2")), 12);
  EXPECT_EQ(convert::VersionFromBytes(header("Meier")), 0);
  EXPECT_EQ(convert::VersionFromBytes(header("PelkDatenVersion x.yz")), 0);
  EXPECT_EQ(convert::VersionFromBytes(""), 0);
  // The length byte 200 exceeds what is there, so only the 29 bytes that follow are read and
  // "1.40" is still found.
  EXPECT_EQ(convert::VersionFromBytes(std::string(1, char(200)) + "x 1.40"), 140);  // cut to the 29 bytes there
  EXPECT_EQ(convert::VersionOfFile("/no/such/file"), 0);
}

TEST_F(PelkupTest, Converts150ByteExactlyAndKeepsTheOldFile) {
  const Values full = {{"Name", "Meier"},          {"Vorname", "Hans"},        {"Strasse", "Weg 1"},
                       {"PLZ", "12345"},           {"Ort", "Dorf"},            {"Land", "D"},
                       {"Telefon1", "01234567890123456789"}, {"Telefon2", "2"}, {"Telefon3", "3"},
                       {"TelefonK1", "privat"},    {"TelefonK2", "k2"},        {"TelefonK3", "k3"},
                       {"Fax", "fax"},             {"Geboren", "01.02.1960"},  {"User0", "Notiz"},
                       {"MemoDatei", "MEIER.TXT"}, {"User1", "u1"},            {"User2", "u2"},
                       {"eMail", std::string(50, 'e')}};
  // A header plus two addresses; the full record fills each field and sets Kennung 0x07 and
  // Gruppen 0x101.
  const std::string old = OldHeader(150, "1.50") + OldRecord(150, full, 0x07, 0x101) +
                          OldRecord(150, {{"Name", "Adler"}});
  WriteFile("Pelk.DAT", old);
  // A leftover log and an old PelkAlt.DAT are present before the run: the log must be gone
  // afterwards, and PelkAlt.DAT must end up holding the unconverted data.
  WriteFile("Pelkup.LOG", "x");
  WriteFile("PelkAlt.DAT", "stale");

  EXPECT_EQ(Run("RHX BRUU\n"), 0);
  EXPECT_EQ(output_, kBanner + kAsk +
                         "Lese aus »Pelk.DAT« - schreibe in »PelkNeu.DAT«\n"
                         "\n"
                         "Umbenennen: Pelk.DAT -=> PelkAlt.DAT OK!\n"
                         "Umbenennen: PelkNeu.DAT -=> Pelk.DAT OK!\n"
                         "\n"
                         "OK! - 2 Adressen konvertiert.\n"
                         "Weiter mit 'ner Taste\n");
  EXPECT_EQ(keys_, 1);
  // The pending keys are dropped twice, and the one wait is for "Weiter mit 'ner Taste".
  EXPECT_EQ(discards_, 2);

  // The expected header keeps its own fields at their new offsets, but Name becomes
  // "PelkDatenVersion 1.80", byte 26 and "30": 21 + 1 + 2 = 24 characters.
  std::string header = NewRecord({{"Vorname", "30"}, {"Telefon1", "15"}});
  std::string name = "PelkDatenVersion 1.80";
  name += char(26);
  name += "30";
  Put(header, 0, name);
  const std::string expected = header + NewRecord(full, 0x07, 0x101) + NewRecord({{"Name", "Adler"}});
  EXPECT_EQ(ReadFile("Pelk.DAT"), expected);
  EXPECT_EQ(ReadFile("PelkAlt.DAT"), old);
  EXPECT_FALSE(Exists("PelkNeu.DAT"));
  EXPECT_FALSE(Exists("Pelkup.LOG"));
}

TEST_F(PelkupTest, Converts130And140WithDotsAndWholeTelephoneNumbers) {
  for (int version : {130, 140}) {
    // The fixture's directory is replaced for each version and removed again by the TearDown at
    // the end of the loop body.
    SetUp();
    const std::string text = version == 130 ? "1.30" : "1.40";
    std::string old = OldHeader(version, text);
    std::string expected;
    // 44 addresses with varying Kennung (i % 16) and Gruppen (i) check that every record is moved,
    // not only the first. Telefon3 is given all 15 characters the old layout holds.
    for (int i = 0; i < 44; ++i) {
      Values v = {{"Name", "N" + std::to_string(i)}, {"Telefon3", "123456789012345"}, {"eMail", "a@b"}};
      old += OldRecord(version, v, static_cast<uint8_t>(i % 16), static_cast<uint32_t>(i));
      expected += NewRecord(v, static_cast<uint8_t>(i % 16), static_cast<uint32_t>(i));
    }
    WriteFile("Pelk.DAT", old);
    // The confirmation is accepted in lower case too.
    EXPECT_EQ(Run("rhx bruu\n"), 0) << version;  // lower case counts
    // The progress line shows two dots for these 44 records before the renames.
    EXPECT_NE(output_.find("»PelkNeu.DAT«\n..\nUmbenennen"), std::string::npos) << output_;
    EXPECT_NE(output_.find("OK! - 44 Adressen konvertiert."), std::string::npos);
    const std::string result = ReadFile("Pelk.DAT");
    ASSERT_EQ(result.size(), 45u * 464);
    EXPECT_EQ(result.substr(464), expected) << version;
    EXPECT_EQ(result[0], 24);
    EXPECT_EQ(result.substr(1, 21), "PelkDatenVersion 1.80");
    // The header's Telefon1 "15" at offset 139 is the same in the old and the new layout and stays
    // as it was.
    EXPECT_EQ(result.substr(139, 3), std::string("\x02" "15", 3));  // old header field kept
    TearDown();
  }
}

TEST_F(PelkupTest, Converts120WithEmptyEmail) {
  const std::string old = OldHeader(120, "1.20") + OldRecord(120, {{"Name", "Zander"}, {"User2", "x"}}, 0x02, 0x1FF);
  ASSERT_EQ(old.size(), 2u * 383);
  WriteFile("Pelk.DAT", old);
  EXPECT_EQ(Run("RHX BRUU\n"), 0);
  const std::string result = ReadFile("Pelk.DAT");
  ASSERT_EQ(result.size(), 2u * 464);
  EXPECT_EQ(result.substr(464), NewRecord({{"Name", "Zander"}, {"User2", "x"}}, 0x02, 0x1FF));
  // The new eMail field, at offset 390 of the second record, holds a zero length byte because 1.20
  // had no eMail.
  EXPECT_EQ(result[464 + 390], 0);  // eMail empty
}

// Every field is filled to its old capacity and ends in '#'. If the new record cut a field, the
// '#' would be lost and the record would no longer match NewRecord. 0xFF and 0xFFFFFFFF check that
// every bit of Kennung and Gruppen survives.
TEST_F(PelkupTest, EveryFieldOfEveryLayoutArrivesWholeAtFullWidth) {
  // Old capacities: telephone numbers and fax are 20 wide in 1.50, 15 before.
  auto width = [](int version, const std::string& field) -> size_t {
    if (field == "PLZ" || field == "Geboren") return 10;
    if (field == "Land") return 3;
    if (field == "MemoDatei") return 12;
    if (field == "User1" || field == "User2") return 25;
    if (field == "User0" || field == "eMail") return 50;
    if (field.starts_with("TelefonK")) return 15;
    if (field.starts_with("Telefon") || field == "Fax") return version == 150 ? 20 : 15;
    return 30;
  };
  for (int version : {120, 130, 140, 150}) {
    SetUp();
    Values full;
    char letter = 'A';
    for (const Field& f : kFields) {
      if (version == 120 && std::string(f.name) == "eMail") continue;
      std::string text(width(version, f.name), letter++);
      text.back() = '#';  // the last character shows a cut
      full.push_back({f.name, text});
    }
    // Example: 150 gives "1" + "." + "50" = "1.50". This works because every version here has two
    // digits after the point.
    const std::string vt = std::to_string(version / 100) + "." + std::to_string(version % 100);
    const std::string old = OldHeader(version, vt) + OldRecord(version, full, 0xFF, 0xFFFFFFFF);
    WriteFile("Pelk.DAT", old);
    EXPECT_EQ(Run("RHX BRUU\n"), 0) << version;
    const std::string result = ReadFile("Pelk.DAT");
    ASSERT_EQ(result.size(), 2u * 464) << version;
    EXPECT_EQ(result.substr(464), NewRecord(full, 0xFF, 0xFFFFFFFF)) << version;
    EXPECT_EQ(ReadFile("PelkAlt.DAT"), old) << version;
    TearDown();
  }
}

TEST_F(PelkupTest, OnlyTheExactConfirmationStarts) {
  const std::string old = OldHeader(150, "1.50") + OldRecord(150, {{"Name", "A"}});
  // A trailing space, only the first word, no input at all, or no space between the words each
  // abort. The run still exits with 0, leaves the file as it was, creates no PelkAlt.DAT and waits
  // for no key.
  for (const char* answer : {"RHX BRUU \n", "RHX\n", "", "RHXBRUU\n"}) {
    WriteFile("Pelk.DAT", old);
    EXPECT_EQ(Run(answer), 0);
    EXPECT_EQ(output_, kBanner + kAsk + "Konvertierung abgebrochen / Program aborted\n") << answer;
    EXPECT_EQ(ReadFile("Pelk.DAT"), old);
    EXPECT_FALSE(Exists("PelkAlt.DAT"));
    EXPECT_EQ(keys_, 0);
  }
}

// 1.60 and 1.71 count as current, while 1.80 and 1.10 are unknown. Each ends before the question,
// with exit code 0 and the file unchanged.
TEST_F(PelkupTest, CurrentAndUnknownVersionsAreLeftAlone) {
  struct Case {
    std::string version;
    std::string message;
  } cases[] = {
      {"1.60", "Pelk.DAT auf aktuellem Stand. Keine Konvertierung nötig\nPelk.DAT doesn't need to be converted.\n"},
      {"1.71", "Pelk.DAT auf aktuellem Stand. Keine Konvertierung nötig\nPelk.DAT doesn't need to be converted.\n"},
      {"1.80",
       "Bitte an den Autor wenden, keine Konvertierung möglich. Deiner Version: 180\n"
       "Cannot convert Pelk.DAT. Please report to author. Your version: 180\n"},
      {"1.10",
       "Bitte an den Autor wenden, keine Konvertierung möglich. Deiner Version: 110\n"
       "Cannot convert Pelk.DAT. Please report to author. Your version: 110\n"},
  };
  for (const Case& c : cases) {
    std::string file = OldRecord(150, {{"Name", "PelkDatenVersion " + c.version}});
    // Padding to 464 bytes gives the file the size of one record of the current layout.
    file.resize(464);
    WriteFile("Pelk.DAT", file);
    EXPECT_EQ(Run("RHX BRUU\n"), 0);
    EXPECT_EQ(output_, kBanner + c.message) << c.version;
    EXPECT_EQ(ReadFile("Pelk.DAT"), file);
  }
}

// 25 full records and 4 stray bytes give a size that is no whole number of records. The run stops
// after one progress dot with a bell, exits 0, and leaves only Pelk.DAT in the directory.
TEST_F(PelkupTest, TornFileIsAReadErrorAndStaysUntouched) {
  std::string old = OldHeader(150, "1.50");
  for (int i = 0; i < 25; ++i) old += OldRecord(150, {{"Name", "N"}});
  old += "torn";
  WriteFile("Pelk.DAT", old);
  EXPECT_EQ(Run("RHX BRUU\n"), 0);
  EXPECT_EQ(output_, kBanner + kAsk +
                         "Lese aus »Pelk.DAT« - schreibe in »PelkNeu.DAT«\n"
                         ".\a\n"
                         "Fehler beim Lesen von »Pelk.DAT!\n"
                         "Vermutlich ist »Pelk.DAT« schon konvertiert.\n");
  EXPECT_EQ(ReadFile("Pelk.DAT"), old);
  EXPECT_FALSE(Exists("PelkNeu.DAT"));
  EXPECT_FALSE(Exists("PelkAlt.DAT"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Exit code 99 covers a header whose first bytes give a known version while its full name does not
// match that version.
TEST_F(PelkupTest, HeaderOfAnotherVersionEndsWith99) {
  // The first bytes say 1.50, the name itself does not carry "PelkDatenVersion 1.50".
  std::string old = OldRecord(150, {{"Name", "PelkDatenVersionX 1.50"}}) + OldRecord(150, {{"Name", "A"}});
  WriteFile("Pelk.DAT", old);
  EXPECT_EQ(Run("RHX BRUU\n"), 99);
  EXPECT_NE(output_.find("Datenversion zu alt. Bitte an den Autor wenden, keine Konvertierung möglich\n"),
            std::string::npos);
  EXPECT_EQ(ReadFile("Pelk.DAT"), old);
  EXPECT_FALSE(Exists("PelkNeu.DAT"));

  // The full name found here says 1.60, so the run ends with 99 and the up-to-date message instead
  // of converting.
  old = OldRecord(150, {{"Name", "Q 1.50PelkDatenVersion 1.60"}});
  WriteFile("Pelk.DAT", old);
  EXPECT_EQ(Run("RHX BRUU\n"), 99);
  EXPECT_NE(output_.find("Datenversion auf dem neusten Stand, keine Konvertierung notwendig\n"), std::string::npos);
}

// The header plus 30 records come to 31 * 454 bytes, and converted they need 31 * 464 = 14384
// bytes, far above the 5000-byte limit set below.
TEST_F(PelkupTest, AConvertedFileThatCannotBeWrittenLeavesTheDataFile) {
  std::string old = OldHeader(150, "1.50");
  for (int i = 0; i < 30; ++i) old += OldRecord(150, {{"Name", "N"}});
  WriteFile("Pelk.DAT", old);
  // A file size limit stops the converted file half way, as a full disk would.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored so that exceeding the limit makes the write fail instead of ending the test
  // process. The limit and the handler are restored right after Run.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 5000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = Run("RHX BRUU\n");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, 0);
  EXPECT_NE(output_.find("\nKann Datei »PelkNeu.DAT« nicht anlegen!\nWeiter mit 'ner Taste\n"), std::string::npos)
      << output_;
  // After the error the converter waits for one key, removes the partial PelkNeu.DAT and leaves
  // Pelk.DAT as the only file.
  EXPECT_EQ(keys_, 1);
  EXPECT_EQ(ReadFile("Pelk.DAT"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PelkupTest, AFifoNamedLikeTheDataFileIsNotWaitedFor) {
  ASSERT_EQ(::mkfifo((dir_ + "Pelk.DAT").c_str(), 0644), 0);
  // In a child with an alarm: an open that waits for a writer ends it.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(5);
    const int code = Run("RHX BRUU\n");
    ::_exit(code == 0 && output_.find("Deiner Version: 0\n") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::is_fifo(dir_ + "Pelk.DAT"));
  EXPECT_FALSE(Exists("PelkNeu.DAT"));
}

// With no data file the version reads as 0 and nothing is asked. The old and new side files stay,
// but Pelkup.LOG is removed all the same.
TEST_F(PelkupTest, SideFilesAreKeptWhenThereIsNoDataFile) {
  WriteFile("PelkAlt.DAT", "old data");
  WriteFile("PelkNeu.DAT", "new data");
  WriteFile("Pelkup.LOG", "log");
  EXPECT_EQ(Run(""), 0);
  EXPECT_NE(output_.find("Deiner Version: 0\n"), std::string::npos);
  EXPECT_EQ(ReadFile("PelkAlt.DAT"), "old data");
  EXPECT_EQ(ReadFile("PelkNeu.DAT"), "new data");
  EXPECT_FALSE(Exists("Pelkup.LOG"));
}

TEST_F(PelkupTest, AFailedRenameNeverOverwritesTheUnconvertedFile) {
  const std::string old = OldHeader(150, "1.50") + OldRecord(150, {{"Name", "A"}});
  WriteFile("Pelk.DAT", old);
  // A directory named PelkAlt.DAT blocks the first rename. The second rename is then reported as
  // failing too, so Pelk.DAT keeps the unconverted data.
  fs::create_directory(dir_ + "PelkAlt.DAT");  // the first rename cannot happen
  EXPECT_EQ(Run("RHX BRUU\n"), 0);
  EXPECT_NE(output_.find("Umbenennen: Pelk.DAT -=> PelkAlt.DAT Fehler!\a\n"
                         "Umbenennen: PelkNeu.DAT -=> Pelk.DAT Fehler!\a\n"),
            std::string::npos)
      << output_;
  EXPECT_EQ(ReadFile("Pelk.DAT"), old);
  // The converted file is left in PelkNeu.DAT: header and one address, 2 * 464 bytes.
  EXPECT_EQ(ReadFile("PelkNeu.DAT").size(), 2u * 464);
}

}  // namespace
