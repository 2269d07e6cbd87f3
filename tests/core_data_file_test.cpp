// Reading and writing the data file on the virtual console: the banner, the
// progress window with its spinner, the new-file window, the read error, the
// warning for an over-full file, the write box and the fatal errors.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/program_dir.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/redo_file.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"
#include "store/data_file_codec.h"
#include "store/journal.h"
#include "support/default_colors.h"
#include "support/tui_screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;

using testcolors::kDialog, testcolors::kAccent;

// Raw bytes of a record as the data file stores it. The file images below are built by
// concatenating these, header first, and the tests treat each record as 464 bytes.
std::string RecordBytes(const store::AddressRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Zero-initialised record with only the name set, so records differ just by name.
store::AddressRecord Address(const std::string& name) {
  store::AddressRecord r{};
  r.Name.set(name);
  return r;
}

// Each test gets its own temporary program directory holding Pelk.DAT and Pelk.LOG, with logging
// on and an empty, writable list. display_ is the file name shortened to 20 characters, as the
// read and new-file windows print it.
class DataFileScreenTest : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    char tmpl[] = "/tmp/pelk_datafile_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    platform::SetProgramDir(dir_);
    platform::SetProgramDir(dir_);
    core::LogOn = true;
    store::ResetList(list);
    list.ReadOnlyMode = false;
    list.DataFileName = dir_ + "Pelk.DAT";
    display_ = core::ShortenPath(20, list.DataFileName);
  }
  void TearDown() override {
    // The onFlush hooks capture locals of their test, so the hook is cleared before those go away;
    // removing the directory drops every file the test made.
    con->onFlush = nullptr;
    store::ResetList(list);
    list.ReadOnlyMode = false;
    fs::remove_all(dir_);
    ScreenTest::TearDown();
  }

  void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Log() { return ReadFile(dir_ + "Pelk.LOG"); }
  // Permission bits only; the tests check that the write bits (0222) are all off.
  unsigned Mode(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
  }

  // text stands on row y between the frame columns left and right (the
  // inside), centred: the blanks before and after differ by at most one.
  void ExpectCentered(int y, int left, int right, std::string_view text, uint8_t attr) {
    std::string row = con->RowText(y);
    size_t at = row.find(text, static_cast<size_t>(left));
    ASSERT_NE(at, std::string::npos) << con->RowUtf8(y);
    // RowText is indexed from 0 and screen columns from 1, hence the +1. With left 10 and right
    // 70, the inside is columns 11 to 69; a 21-character text at column 30 leaves 19 blanks before
    // it and 69 - 50 = 19 after it.
    int start = static_cast<int>(at) + 1;
    int before = start - (left + 1);
    int after = (right - 1) - (start + static_cast<int>(text.size()) - 1);
    EXPECT_LE(std::abs(before - after), 1) << con->RowUtf8(y);
    EXPECT_EQ(con->AttrAt(start, y), attr);
  }
  void ExpectAt(int x, int y, std::string_view text) {
    EXPECT_EQ(con->Text(x, y, static_cast<int>(text.size())), std::string(text)) << con->RowUtf8(y);
  }

  std::string dir_;
  std::string display_;
  store::AddressList list;
};

TEST_F(DataFileScreenTest, MissingFileShowsTheNewFileWindowThenStartsWithASample) {
  // FillPattern and Snapshot record the screen, so the test can tell whether every window is taken
  // down again.
  FillPattern();
  const auto before = Snapshot();
  EXPECT_THROW(core::ReadAddressFile(list), platform::ScriptExhausted);  // waits for the key
  // Banner beneath.
  ExpectAt(32, 3, "[Made in Germany]");
  // The new-file window, columns 10..70, rows 10..20.
  ExpectAt(29, 10, "[OS/2 is good for you]");
  ExpectCentered(12, 10, 70, std::string("Habe Adreßdatei "_cp) + display_ + " nicht gefunden.", kDialog);
  ExpectCentered(13, 10, 70, "Erzeuge neue Datei. ", kDialog);
  ExpectCentered(15, 10, 70, "Die eigene Adresse sollte eingegeben werden, und mit", kDialog);
  ExpectCentered(16, 10, 70, "[Alt-E] als solche markiert werden!", kDialog);
  ExpectCentered(18, 10, 70, "Weiter mit 'ner Taste", kAccent);

  // Closing the windows left by the aborted call and restoring the pattern gives the second call
  // the same start screen, so its restore can be compared with before.
  tui::CloseAllWindows();
  con->WriteBlock(1, 1, 80, 25, before);
  con->Type("x");
  // With a key queued, the window closes and the sample address (Land "D") is added and marked
  // modified. The data file is created empty, and the log names it.
  core::ReadAddressFile(list);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_TRUE(list.DataModified);
  EXPECT_EQ(list.Slot(1).Land.get(), "D");
  EXPECT_TRUE(platform::FileExists(list.DataFileName));
  EXPECT_EQ(ReadFile(list.DataFileName), "");
  EXPECT_NE(Log().find(std::string("│ Neue Adressdatei "_cp) + display_ + "\r\n"), std::string::npos);
}

TEST_F(DataFileScreenTest, EmptyFileInEnglish) {
  tui::SetLanguage(tui::Language::English);
  WriteFile(list.DataFileName, "");
  EXPECT_THROW(core::ReadAddressFile(list), platform::ScriptExhausted);
  ExpectCentered(12, 10, 70, "Cannot open file " + display_, kDialog);
  ExpectCentered(13, 10, 70, "Creating new file. ", kDialog);
  ExpectCentered(15, 10, 70, "Please enter your own address and use Alt-E to mark is", kDialog);
  ExpectCentered(16, 10, 70, "as your own address!", kDialog);
  ExpectCentered(18, 10, 70, "Press any key to continue", kAccent);
}

TEST_F(DataFileScreenTest, TheNewFileWindowNeverReplacesAFileAndAReadOnlyRunCreatesNone) {
  // An existing empty file stays the same file: another copy may have
  // written it while the window waited.
  WriteFile(list.DataFileName, "");
  struct stat before;
  ASSERT_EQ(::stat(list.DataFileName.c_str(), &before), 0);
  con->Type("x");
  core::ReadAddressFile(list);
  struct stat after;
  ASSERT_EQ(::stat(list.DataFileName.c_str(), &after), 0);
  // Same inode and size 0: the read left the existing empty file in place and took its write bits
  // away.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, 0);
  EXPECT_EQ(Mode(list.DataFileName) & 0222, 0u);
  EXPECT_EQ(list.AddressCount, 1);

  // Read-only: the window and the sample, but no file.
  fs::remove(list.DataFileName);
  list.ReadOnlyMode = true;
  con->Type("x");
  core::ReadAddressFile(list);
  EXPECT_FALSE(fs::exists(list.DataFileName));
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_TRUE(list.DataModified);
  // A read-only run refuses to write, returning false, and still creates no file.
  EXPECT_FALSE(core::WriteAddressFile(list, false));
  EXPECT_FALSE(fs::exists(list.DataFileName));
}

TEST_F(DataFileScreenTest, ReadingShowsBannerProgressAndSpinnerThenSorts) {
  std::string file = RecordBytes(store::HeaderRecord());
  // Records are written from N144 down to N100, so reading them back in ascending order proves the
  // sort.
  for (int i = 44; i >= 0; --i) file += RecordBytes(Address("N" + std::to_string(100 + i)));
  WriteFile(list.DataFileName, file);
  FillPattern();
  const auto before = Snapshot();

  std::string spins;
  // Runs on every screen flush: the character at column 45, row 14 is appended each time, and the
  // layout is checked only on the first flush.
  con->onFlush = [&] {
    spins += con->CharAt(45, 14);
    if (spins.size() > 1) return;
    // Banner: three bars of 24 full blocks at its column 4, black, red, yellow.
    ExpectAt(32, 3, "[Made in Germany]");
    const uint8_t attrs[3] = {0, 4, 14};
    for (int row = 0; row < 3; ++row) {
      // Columns 29 to 52 are the 24 block characters, so column 53 must hold something else.
      EXPECT_EQ(con->Text(29, 4 + row, 24), std::string(24, char(0xDB)));
      EXPECT_EQ(con->AttrAt(29, 4 + row), attrs[row]);
      EXPECT_EQ(con->AttrAt(52, 4 + row), attrs[row]);
      EXPECT_NE(con->CharAt(53, 4 + row), char(0xDB));
    }
    // The untitled read window, columns 17..63, rows 10..16.
    ExpectCentered(12, 17, 63, "Lese Adressen aus: " + display_, kDialog);
    ExpectAt(32, 14, "Bitte wart");
    EXPECT_EQ(con->CharAt(17, 10), char(0xC9));  // ╔
  };
  core::ReadAddressFile(list);
  EXPECT_EQ(spins, "|/-");  // before records 0, 20 and 40
  EXPECT_EQ(Snapshot(), before);
  ASSERT_EQ(list.AddressCount, 45);
  EXPECT_EQ(list.Slot(1).Name.get(), "N100");
  EXPECT_EQ(list.Slot(45).Name.get(), "N144");
  EXPECT_FALSE(list.DataModified);
  EXPECT_FALSE(list.ReadOnlyMode);
  EXPECT_EQ(Mode(list.DataFileName) & 0222, 0u);  // read-only between runs
  EXPECT_NE(Log().find(std::string("│ Lese Daten aus "_cp) + display_ + "\r\n"), std::string::npos);
}

TEST_F(DataFileScreenTest, ReadWindowInEnglish) {
  tui::SetLanguage(tui::Language::English);
  WriteFile(list.DataFileName, RecordBytes(store::HeaderRecord()) + RecordBytes(Address("A")));
  bool seen = false;
  con->onFlush = [&] {
    seen = true;
    ExpectCentered(12, 17, 63, "Reading data from: " + display_, kDialog);
    // The English text is checked with its two trailing blanks, then the first spinner frame at
    // column 45 with a blank after it.
    ExpectAt(32, 14, "Please wait  ");
    EXPECT_EQ(con->CharAt(45, 14), '|');
    EXPECT_EQ(con->CharAt(46, 14), ' ');
  };
  core::ReadAddressFile(list);
  EXPECT_TRUE(seen);
  EXPECT_EQ(list.AddressCount, 1);
}

TEST_F(DataFileScreenTest, TornFileShowsTheReadErrorAndEndsWithoutWriting) {
  for (bool english : {false, true}) {
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    // A trailing "torn" that is not a whole record makes the file unreadable; the loop shows the
    // German and then the English window over the same bytes.
    const std::string file = RecordBytes(store::HeaderRecord()) + RecordBytes(Address("A")) + "torn";
    WriteFile(list.DataFileName, file);
    EXPECT_THROW(core::ReadAddressFile(list), platform::ScriptExhausted);
    // The error window shortens the path to 38 characters, unlike the 20 of the read window.
    const std::string path = core::ShortenPath(38, list.DataFileName);
    ExpectAt(34, 8, english ? "[Read error]" : "[Lese Fehler]");
    // The program ends from here: the banner stays above the error window.
    ExpectAt(32, 3, "[Made in Germany]");
    EXPECT_EQ(con->Text(29, 5, 24), std::string(24, char(0xDB)));
    if (english) {
      ExpectCentered(10, 7, 73, "Error reading from: " + path, kDialog);
      ExpectCentered(12, 7, 73, "Maybe the data has no Pelk data format", kDialog);
      ExpectCentered(13, 7, 73, "or the file is corrupted!", kDialog);
      ExpectCentered(15, 7, 73, "Press any key to continue", kAccent);
    } else {
      ExpectCentered(10, 7, 73, "Fehler beim Lesen aus: " + path, kDialog);
      ExpectCentered(12, 7, 73, "Wahrscheinlich hat die Datei kein Pelk", kDialog);
      ExpectCentered(13, 7, 73, "Daten Format, oder die Datei ist defekt!", kDialog);
      ExpectCentered(15, 7, 73, "Weiter mit 'ner Taste", kAccent);
    }
    tui::CloseAllWindows();
    // With a key queued, the error window closes and the run ends through RuntimeError with code
    // 0, leaving the file untouched and the list empty.
    con->Type("x");
    try {
      core::ReadAddressFile(list);
      FAIL() << "a read error must end the program";
    } catch (const platform::RuntimeError& e) {
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(ReadFile(list.DataFileName), file);
    EXPECT_EQ(list.AddressCount, 0);
  }
}

TEST_F(DataFileScreenTest, AnExistingFileThatCannotBeReadIsNeverReplaced) {
  // A directory at the data file's name exists but cannot be read as records; the read must fail
  // without replacing it or changing its mode.
  fs::create_directory(list.DataFileName);  // exists, but reading it fails
  con->Type("x");
  const unsigned mode = Mode(list.DataFileName);
  EXPECT_THROW(core::ReadAddressFile(list), platform::RuntimeError);
  EXPECT_TRUE(fs::is_directory(list.DataFileName));
  EXPECT_EQ(Mode(list.DataFileName), mode);  // no attributes put on it
}

TEST_F(DataFileScreenTest, TooManyAddressesMakeTheRunReadOnlyAndTheFileStays) {
  std::string file = RecordBytes(store::HeaderRecord());
  const std::string one = RecordBytes(Address("X"));
  // 10005 records are more than the list's 9999; a journal exists too, and both must survive.
  for (int i = 0; i < 10005; ++i) file += one;
  WriteFile(list.DataFileName, file);
  store::AppendJournal(list, Address("J"));
  EXPECT_THROW(core::ReadAddressFile(list), platform::ScriptExhausted);
  ExpectAt(36, 8, "[Achtung]");
  ExpectCentered(10, 14, 66, core::ShortenPath(38, list.DataFileName), kDialog);
  ExpectCentered(11, 14, 66, "enthält mehr Adressen, als Pelk halten kann."_cp, kDialog);
  ExpectCentered(14, 14, 66, "nicht geschrieben.", kDialog);
  tui::CloseAllWindows();

  con->Type("x");
  core::ReadAddressFile(list);
  EXPECT_EQ(list.AddressCount, 9999);
  EXPECT_TRUE(list.ReadOnlyMode);
  list.DataModified = true;
  // WriteAddressFile refuses a read-only run even with DataModified set, yet with true as second
  // argument it still releases the list.
  EXPECT_FALSE(core::WriteAddressFile(list, true));
  EXPECT_EQ(list.AddressCount, 0);  // released all the same
  EXPECT_EQ(ReadFile(list.DataFileName), file);
  EXPECT_TRUE(store::JournalExists(list));
}

TEST_F(DataFileScreenTest, AHugeFileIsReadOnlyAsFarAsTheListGoes) {
  // About a terabyte of holes, more than any memory: whole records, so a
  // headerless file of empty addresses.
  const uint64_t records = uint64_t{1} << 31;
  WriteFile(list.DataFileName, "");
  // Only the size is set, so the disk holds no data for it. A key is queued so that a window
  // waiting for one can close, and the read stops at 9999 records, turning the run read-only.
  fs::resize_file(list.DataFileName, records * 464);
  con->Type("x");
  core::ReadAddressFile(list);  // would have to hold the whole file if it read it all
  EXPECT_EQ(list.AddressCount, 9999);
  EXPECT_TRUE(list.ReadOnlyMode);
  EXPECT_EQ(fs::file_size(list.DataFileName), records * 464);
}

TEST_F(DataFileScreenTest, WriteShowsItsBoxAndWritesTheExactImage) {
  std::string file = RecordBytes(store::HeaderRecord()) + RecordBytes(Address("Zander")) + RecordBytes(Address("Adler"));
  WriteFile(list.DataFileName, file);
  // An empty script: reading this well-formed file needs no key.
  con->Type("");
  core::ReadAddressFile(list);
  store::AppendJournal(list, Address("J"));
  FillPattern();
  const auto before = Snapshot();
  // The expected image is serialised before writing, from the sorted list with Adler before
  // Zander.
  const std::string expected = store::SerialiseAddresses(list);
  bool seen = false;
  con->onFlush = [&] {
    seen = true;
    ExpectAt(31, 10, "[Schreibe Adressen]");
    const std::string& p = list.DataFileName;
    ExpectCentered(12, 20, 60, "Schreibe Adressen in : " + p.substr(p.size() - 12), kDialog);
    ExpectCentered(14, 20, 60, "Bitte warten ", kDialog);
  };
  EXPECT_TRUE(core::WriteAddressFile(list, false));
  EXPECT_TRUE(seen);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(ReadFile(list.DataFileName), expected);
  // The second record starts after the 464-byte header: a length byte of 5, "Adler", then a zero
  // byte.
  EXPECT_EQ(expected.substr(464, 7), std::string("\x05" "Adler\0", 7));
  EXPECT_EQ(Mode(list.DataFileName) & 0222, 0u);
  // A successful write removes the journal.
  EXPECT_FALSE(store::JournalExists(list));
  EXPECT_EQ(list.AddressCount, 2);

  EXPECT_TRUE(core::WriteAddressFile(list, true));
  EXPECT_EQ(list.AddressCount, 0);
  EXPECT_EQ(list.Slots[0], nullptr);
  EXPECT_EQ(ReadFile(list.DataFileName), expected);
  // After the releasing write, only the data file and the log remain: no temporary or backup file
  // is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);  // data file and log
}

TEST_F(DataFileScreenTest, AWriteThatFailsHalfWayLeavesTheOldFileAndTheJournal) {
  const std::string file = RecordBytes(store::HeaderRecord()) + RecordBytes(Address("Adler"));
  WriteFile(list.DataFileName, file);
  con->Type("");
  core::ReadAddressFile(list);
  for (int i = 0; i < 20; ++i) {  // far more than the size limit below lets through
    // Slots count from 1, so the next free one is AddressCount + 1; 20 more records push the image
    // well past the 5000 bytes allowed below.
    list.Slots[static_cast<size_t>(list.AddressCount) + 1] = std::make_unique<store::AddressRecord>(Address("N"));
    ++list.AddressCount;
  }
  store::AppendJournal(list, Address("J"));
  const std::string journal = ReadFile(store::JournalPath(list));

  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ makes a write past the file size limit fail with an error instead of ending
  // the test process.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 5000;
  // A 5000-byte limit on file size lets the write start and then fail part way.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = -1;
  try {
    core::WriteAddressFile(list, false);
  } catch (const platform::RuntimeError& e) {
    code = e.code;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_GT(code, 0);  // the run ends with the error
  // The old file and journal are unchanged and no .tmp file is left, so the failed write changed
  // nothing on disk.
  EXPECT_EQ(ReadFile(list.DataFileName), file);
  EXPECT_EQ(ReadFile(store::JournalPath(list)), journal);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DataFileScreenTest, AFileThatCannotBeCreatedIsAFatalError) {
  store::StartNewList(list);
  list.DataFileName = dir_ + "missing/Pelk.DAT";
  // The directory "missing" does not exist, so the file cannot be created; the fatal message waits
  // for a key and then ends the run with code 0.
  EXPECT_THROW(core::WriteAddressFile(list, false), platform::ScriptExhausted);
  const std::string message = std::string("Kann Datei »"_cp) + list.DataFileName + std::string("« nicht schreiben!"_cp);
  bool found = false;
  // The message may stand on any row, so all 25 rows are searched.
  for (int y = 1; y <= 25; ++y) found = found || con->RowText(y).find(message) != std::string::npos;
  EXPECT_TRUE(found) << con->Dump();
  con->Type("x");
  store::StartNewList(list);
  try {
    core::WriteAddressFile(list, false);
    FAIL();
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, 0);
  }
}

}  // namespace

TEST_F(DataFileScreenTest, ARewriteInPlaceCutShortIsFinishedAtTheNextRead) {
  // XDG_STATE_HOME is pointed into the test directory for this run and set back at the end.
  const char* oldState = std::getenv("XDG_STATE_HOME");
  const std::string keepState = oldState ? oldState : "";
  ::setenv("XDG_STATE_HOME", (dir_ + "state").c_str(), 1);
  std::string file = RecordBytes(store::HeaderRecord());
  for (int i = 0; i < 30; ++i) file += RecordBytes(Address("Alt" + std::to_string(100 + i)));
  WriteFile(list.DataFileName, file);
  // A second name: the save rewrites the file in place.
  ASSERT_EQ(::link(list.DataFileName.c_str(), (dir_ + "Zweitname.DAT").c_str()), 0);
  con->Type("");
  core::ReadAddressFile(list);
  ASSERT_EQ(list.AddressCount, 30);
  for (int i = 1; i <= 30; ++i) list.Slot(i).Name.set("Neu" + std::to_string(100 + i));
  const std::string saved = store::SerialiseAddresses(list);

  // Killed a third of the way through the overwrite.
  platform::StopOverwriteAfterForTest(saved.size() / 3);
  EXPECT_THROW(core::WriteAddressFile(list, false), platform::RuntimeError);
  // Turns the stop off again and closes the windows the failed write left open.
  platform::StopOverwriteAfterForTest(std::nullopt);
  while (tui::WindowDepth() > 0) tui::CloseWindow();
  // The file now differs from both the old image and the new one.
  const std::string torn = ReadFile(list.DataFileName);
  EXPECT_NE(torn, saved);
  EXPECT_NE(torn, file);

  store::ResetList(list);
  list.DataFileName = dir_ + "Pelk.DAT";
  // Reading again completes the interrupted rewrite: the file matches the new image under both
  // names, since they are one file.
  core::ReadAddressFile(list);
  EXPECT_EQ(ReadFile(list.DataFileName), saved);
  EXPECT_EQ(ReadFile(dir_ + "Zweitname.DAT"), saved);
  ASSERT_EQ(list.AddressCount, 30);
  EXPECT_EQ(list.Slot(1).Name.get(), "Neu101");
  EXPECT_EQ(list.Slot(30).Name.get(), "Neu130");
  // A redo path is still named for this file, but nothing is left at it once the rewrite is
  // finished.
  EXPECT_EQ(platform::RedoFilePath(list.DataFileName, false).empty(), false);
  EXPECT_FALSE(fs::exists(platform::RedoFilePath(list.DataFileName, false)));
  EXPECT_NE(Log().find(std::string("│ Unterbrochenes Schreiben von "_cp) + list.DataFileName + " beendet\r\n"),
            std::string::npos);
  // Read again: nothing more to finish, no second line.
  core::ReadAddressFile(list);
  const std::string log = Log();
  // find equals rfind only when the text occurs once, so the second read logged no further
  // completion.
  EXPECT_EQ(log.find("Unterbrochenes"), log.rfind("Unterbrochenes"));
  if (oldState) {
    ::setenv("XDG_STATE_HOME", keepState.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}
