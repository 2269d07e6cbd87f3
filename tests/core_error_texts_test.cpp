// Texts of failures: the runtime error report, the operating-system error
// texts and the fatal-error screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/config.h"
#include "core/error_texts.h"
#include "core/fatal_error.h"
#include "core/log.h"
#include "platform/program_dir.h"
#include "platform/cp850.h"
#include "platform/runtime_error.h"
#include "core/title_clock.h"
#include "store/address_list.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;

// Each row pins a whole report line: a class word chosen by the code's range, the code, and its
// text. The code goes in with one space and then a width of three, so code 2 reads "Fehler-Code:
// 2" and code 18 reads "Fehler-Code:  18". Longer codes such as 1000 just widen the line.
TEST(RuntimeErrorReport, ClassWordCodeAndText) {
  struct Row {
    int code;
    const char* line;
  };
  // Codes 18, 99, 149 and 255 have a class word but no text, so their line ends in "-> ". Codes
  // from 256 up have no class word, so their line starts with a space, and code 0 gives an empty
  // line.
  const Row rows[] = {
      {0, ""},
      {2, "DOS Fehler. Fehler-Code:   2 -> Datei nicht gefunden."},
      {18, "DOS Fehler. Fehler-Code:  18 -> "},
      {99, "DOS Fehler. Fehler-Code:  99 -> "},
      {100, "I/O Fehler. Fehler-Code: 100 -> Disketten Lesefehler, nach Erreichen von EOF."},
      {103, "I/O Fehler. Fehler-Code: 103 -> Datei nicht offen."},
      {149, "I/O Fehler. Fehler-Code: 149 -> "},
      {150, "Kritischer Fehler. Fehler-Code: 150 -> Diskette ist schreibgeschuetzt!"},
      {162, "Kritischer Fehler. Fehler-Code: 162 -> Hardware-Fehler!"},
      {201, "Nicht behebbarer Fehler. Fehler-Code: 201 -> Bereichsueberschreitung!"},
      {204, "Nicht behebbarer Fehler. Fehler-Code: 204 -> Fehler bei Zeigeroperation, Zeiger ist NIL oder "
            "ausserhalb des Bereiche."},
      {209, "Nicht behebbarer Fehler. Fehler-Code: 209 -> Overlay-Datei Lesefehler."},
      {255, "Nicht behebbarer Fehler. Fehler-Code: 255 -> "},
      {256, " Fehler. Fehler-Code: 256 -> "},
      {1000, " Fehler. Fehler-Code: 1000 -> "},
  };
  // Streaming the code names the failing row when a comparison fails.
  for (const Row& r : rows) EXPECT_EQ(core::RuntimeErrorReport(r.code), r.line) << r.code;
}

// Together with the first test this pins every code that has a text. The 32 rows here and the 8
// texted codes there (2, 100, 103, 150, 162, 201, 204, 209) make the 40 counted over -5 to 400.
TEST(RuntimeErrorReport, EveryCodeOfTheTableHasItsText) {
  const std::pair<int, const char*> texts[] = {
      {3, "Verzeichnis nicht gefunden."},
      {4, "Zuviele offene Dateien. (Angabe FILES = XX in Config.SYS erweitern)"},
      {5, "Dateizugriff verwehrt."},
      {6, "Datei-Handle Fehler."},
      {12, "Dateizugriffscode falsch."},
      {15, "Lauferksangabe falsch."},
      {16, "Das aktuelle Verzeichnis kann nicht geloescht werden."},
      {17, "Datei kann nicht mit Pfadnamen umbenannt werden."},
      {101, "Disketten Schreibfehler, kein Platz mehr vorhanden."},
      {102, "Datei nicht zugeordnet."},
      {104, "Datei nicht offen fuer Leseoperationen."},
      {105, "Datei nicht offen fuer Schreiboperationen."},
      {106, "Unbekanntes numerisches Format in Text-Datei."},
      {145, "Zuviele Verschachtelungen."},
      {151, "Unbekannte Einheit!"},
      {152, "Laufwerk nicht bereit!"},
      {153, "Unbekannter Funktionscode!"},
      {154, "Daten CRC-Fehler aufgetreten!"},
      {155, "Ungueltiger Disketten Parameterblock!"},
      {156, "Disketten Seek-Fehler!"},
      {157, "Unbekanntes Sektorformat!"},
      {158, "Sektor nicht gefunden!"},
      {159, "Drucker hat kein Papier mehr!"},
      {160, "Schreibfehler auf Ausgabereinheit!"},
      {161, "Lesefehler auf Eingabeeinheit!"},
      {200, "Division durch Null!"},
      {202, "Stack-Ueberlauf!"},
      {203, "Heap-Ueberlauf!"},
      {205, "Fliesskomma Ueberlauf!"},
      {206, "Fliesskomma Unterschreitung!"},
      {207, "Fehler bei Fliesskomma-Operation"},
      {208, "Overlay-Manager nicht installiert."},
  };
  // Counting over the whole range also proves that no code outside the listed ones has a text,
  // negative codes included.
  int withText = 0;
  for (int code = -5; code <= 400; ++code)
    if (!core::RuntimeErrorText(code).empty()) ++withText;
  EXPECT_EQ(withText, 40);
  for (auto& [code, text] : texts) EXPECT_EQ(core::RuntimeErrorText(code), text) << code;
  // A negative code has no class word, so its report line would start with a space.
  EXPECT_EQ(core::RuntimeErrorClass(-1), "");
}

// OsErrorText takes a code and a flag, true for English and false for German. Unknown codes,
// including 14 between two known ones, -1 and 302 past the end, get a fixed fallback text in each
// language.
TEST(OsErrorText, TellingRows) {
  struct Row {
    int code;
    const char* english;
    const char* german;
  };
  // Rows such as 32, 80 and 112 show codes whose German text is the English one.
  const Row rows[] = {
      {0, "No error occurred", "Kein Fehler"},
      {1, "Invalid function number", "Falsche Funktionsnummer"},
      {2, "File not found", "Datei nicht gefunden"},
      {3, "Path not found", "Pfad nicht gefunden"},
      {4, "Too many open files (no handles left)", "Zu viele offene Dateien (Keine Handles frei)"},
      {5, "Access denied", "Zugriff verweigert"},
      {6, "Invalid handle", "Falscher Handle"},
      {8, "Insufficient memory", "Nicht genuegend Speicher"},
      {13, "Invalid data", "Falsches Datum"},
      {15, "Invalid drive specified", "Falsches Laufwerk angegeben"},
      {19, "Attempt to write on write-protected disk", "Schreibversuch auf einer schreibgeschuetzen Disk"},
      {21, "Drive not ready", "Laufwerk nicht bereit"},
      {28, "Printer is out of paper", "Drucker hat kein Papier"},
      {32, "Sharing violation", "Sharing violation"},
      {39, "Disk is full", "Disk ist voll"},
      {80, "File exists", "File exists"},
      {112, "Not enough space on the disk", "Not enough space on the disk"},
      {206, "File name or extension is greater than 8 3 characters",
       "File name or extension is greater than 8 3 characters"},
      {285, "The name already exists", "The name already exists"},
      {301, "Semaphore is busy", "Semaphore is busy"},
      {14, "Unknown error ):", "unbekannter Fehler ):"},
      {-1, "Unknown error ):", "unbekannter Fehler ):"},
      {302, "Unknown error ):", "unbekannter Fehler ):"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(core::OsErrorText(r.code, true), r.english) << r.code;
    EXPECT_EQ(core::OsErrorText(r.code, false), r.german) << r.code;
  }
}

// Bounds are inclusive on both ends. The result is true as soon as one pair holds the code, and
// false for an empty list.
bool InRanges(int code, std::initializer_list<std::pair<int, int>> ranges) {
  for (auto [lo, hi] : ranges)
    if (code >= lo && code <= hi) return true;
  return false;
}

TEST(OsErrorText, ExactlyTheListedCodesGermanOnlyWhereTranslated) {
  const std::string unknown = "Unknown error ):";
  int known = 0;
  for (int code = 0; code <= 400; ++code) {
    bool listed = InRanges(code, {{0, 13},    {15, 39},   {50, 75},   {80, 93},   {95, 95},
                                  {99, 148},  {150, 170}, {175, 175}, {180, 189}, {191, 193},
                                  {197, 223}, {228, 234}, {240, 240}, {250, 288}, {290, 301}});
    std::string en = core::OsErrorText(code, true);
    std::string de = core::OsErrorText(code, false);
    // A listed code must not read as the fallback, and an unlisted code must read as it.
    EXPECT_EQ(en != unknown, listed) << code;
    if (!listed) continue;
    ++known;
    EXPECT_FALSE(en.empty()) << code;
    // Each text in either language is held to at most 200 bytes.
    EXPECT_LE(en.size(), 200u) << code;
    EXPECT_LE(de.size(), 200u) << code;
    // German differs from English only inside these ranges. Other listed codes, such as 24, 32 or
    // 56, must return the English text unchanged when German is asked for.
    bool translated = InRanges(code, {{0, 13}, {15, 23}, {25, 31}, {34, 39}, {53, 55}, {57, 57}});
    if (translated) EXPECT_NE(de, en) << code;
    else EXPECT_EQ(de, en) << code;
  }
  EXPECT_EQ(known, 251);
}

// ---------------------------------------------------------------- FatalError

class FatalErrorScreen : public tuitest::ScreenTest {
 protected:
  // The program directory is a per-process temp folder, so the log that FatalError writes lands
  // where the test can read it. Defaults are loaded and logging is switched on, because the log
  // check needs both.
  void SetUp() override {
    ScreenTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("pelk_fatal_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    platform::SetProgramDir(dir.string());
    core::LoadDefaults();
    core::LogOn = true;
  }
  // The folder goes before the base teardown, so no log file is left behind between tests.
  void TearDown() override {
    std::filesystem::remove_all(dir);
    ScreenTest::TearDown();
  }
  std::filesystem::path dir;
  store::AddressList list;
};

// FatalError must not return: it ends by throwing RuntimeError with code 0. Before that it closes
// every window, empties the address list, waits for the one scripted key, beeps once and shows the
// cursor again.
TEST_F(FatalErrorScreen, ScreenLogKeyAndExitCodeZero) {
  // One filled slot and a count of 1 let the test see the list emptied.
  list.Slots[1] = std::make_unique<store::AddressRecord>();
  list.AddressCount = 1;
  tui::OpenWindow(10, 5, 40, 10, 0x3F, "[offen]");
  // The fatal screen waits for this key. A pending count of 0 afterwards shows that it was read.
  con->Type("q");
  std::string message = "Kann Datei »/x/Pelk.DAT« nicht schreiben!"_cp.data();
  try {
    core::FatalError(list, message);
    // Reaching this line means FatalError returned instead of throwing.
    FAIL() << "FatalError returned";
  } catch (const platform::RuntimeError& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(list.AddressCount, 0);
  EXPECT_EQ(con->PendingScript(), 0u);
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_TRUE(con->CursorVisible());

  // Row 1 holds the title line padded to the 80 columns of the screen.
  EXPECT_EQ(con->RowText(1), "Pelk 1.80 16.05.2001" + std::string(60, ' '));
  EXPECT_EQ(con->AttrAt(1, 1), 0x0F);
  EXPECT_EQ(con->AttrAt(80, 25), 0x0F);  // cleared in the edit colour
  EXPECT_EQ(con->RowText(2), std::string(80, ' '));
  // The screen shows, from row 3 on, the label, the message in its own colour, a blank row and the
  // prompt.
  EXPECT_EQ(con->Text(1, 3, 8), "ERROR : ");
  EXPECT_EQ(con->AttrAt(1, 3), 0x0C);
  EXPECT_EQ(con->Text(1, 4, int(message.size())), message);
  EXPECT_EQ(con->AttrAt(1, 4), 0x07);
  EXPECT_EQ(con->RowText(5), std::string(80, ' '));
  EXPECT_EQ(con->Text(1, 6, 45), "Pelk 1.80 mit (fast) beliebiger Taste beenden");
  // Column 46, right after the 45-character prompt, is blank.
  EXPECT_EQ(con->Text(46, 6, 1), " ");

  std::ifstream in(dir / "Pelk.LOG", std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last log line is the message behind its box-drawing mark, ended by CRLF. There is no
  // "beendet" line, so the fatal path skips the normal end entry.
  const std::string tail = std::string("└ "_cp) + message + "\r\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_EQ(log.find("beendet"), std::string::npos);
}

// FatalError stops the title clock. Advancing the fake clock afterwards must leave row 1 as it was
// drawn.
TEST_F(FatalErrorScreen, TitleClockStopsAndLeavesTheFirstLine) {
  core::StartClock();
  con->Type("q");
  EXPECT_THROW(core::FatalError(list, "Disk(ette) voll oder schreibgeschützt!"_cp), platform::RuntimeError);
  EXPECT_FALSE(core::ClockRunning());
  platform::TheFakeClock()->Advance(3000);
  EXPECT_EQ(con->RowText(1), "Pelk 1.80 16.05.2001" + std::string(60, ' '));
}

}  // namespace
