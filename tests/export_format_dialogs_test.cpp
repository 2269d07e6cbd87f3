// The menu entries of the foreign formats on the screen: the file-name
// dialog of the phone books, the notices and error boxes, the LaTeX letter's
// own-address check, and the dBase exports on their thread with the progress
// on row 1 and the StarOffice confirmation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/config.h"
#include "core/run_flags.h"
#include "export/dbase_exports.h"
#include "export/format_exports.h"
#include "export_consumer_util.h"
#include "export_screen_fixture.h"
#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "screen/background.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;

// Fixture that points the export directory into the test directory and fills in two addresses. It
// draws the background and the main key bar, so a screen compared after a dialog must equal this
// state.
class FormatDialogs : public exporttest::ExportScreenTest {
 protected:
  void SetUp() override {
    ExportScreenTest::SetUp();
    exportDir = dir + "EXPORT/";
    core::TheConfig().EXPORTPFAD = exportDir;
    exporttest::FillList(*list, {{.Name = "Adam", .Vorname = "Eva", .Telefon1 = "123", .Fax = "0 55"},
                                 {.Name = std::string("Bär"_cp), .Telefon2 = "0170 1", .Gruppen = 2}});
    screen::DrawMainBackground();
    screen::DrawKeyBar(screen::KeyBarMain);
  }
  // Waiting for the thread first means any notice it posts is already queued when
  // PollExportNotices drains it.
  void TearDown() override {
    EXPECT_TRUE(WaitExportDone());
    exports::PollExportNotices();  // nothing may stay pending for the next test
    ExportScreenTest::TearDown();
  }

  // The bottom rows as a key bar mode draws them.
  std::string KeyBarRows(screen::KeyBarMode mode) {
    // The bottom two rows are saved and written back, so reading a mode's key bar leaves the
    // screen unchanged.
    const auto saved = con->ReadBlock(1, 24, 80, 25);
    screen::DrawKeyBar(mode);
    const std::string rows = con->RowText(24) + con->RowText(25);
    con->WriteBlock(1, 24, 80, 25, saved);
    return rows;
  }
  std::string BottomRows() const { return con->RowText(24) + con->RowText(25); }

  // Lets the export thread run: its pause per address waits for fake time.
  bool WaitExportDone() {
    // The real-time limit makes a stuck export thread fail the test rather than hang it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!core::ExportDone) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Each turn moves the fake clock on by 2, which releases the thread's pause for one address.
      platform::TheFakeClock()->Advance(2);
      std::this_thread::yield();
    }
    return true;
  }

  std::string exportDir;
};

TEST_F(FormatDialogs, CallerIdDialogLayoutEnterEscAndFailure) {
  const std::string target = exportDir + "caller.txt";
  core::TheConfig().CALLERIDPFAD = target;
  // In the output below the prefix 0221 goes only before "123", the one number not starting with
  // 0. Blanks are dropped, so "0 55" becomes "055" and "0170 1" becomes "01701".
  core::TheConfig().CALLERIDVORWAHL = "0221";
  const auto screenBefore = Snapshot();
  EXPECT_THROW(exports::ExportCallerId(*list), platform::ScriptExhausted);
  // Centred 64 x 8 from (8, 8).
  EXPECT_EQ(con->CharAt(8, 8), '\xC9');
  EXPECT_EQ(con->CharAt(72, 16), '\xBC');
  EXPECT_NE(con->RowText(8).find("[CallerID Export]"), std::string::npos);
  EXPECT_EQ(con->Text(10, 10, 10), "Dateiname:");
  // The edit field shows the configured path padded with blanks to 50 cells.
  EXPECT_EQ(con->Text(21, 10, 50), target + std::string(50 - target.size(), ' '));
  EXPECT_EQ(con->AttrAt(21, 10), tui::Color(tui::kEditColor));
  EXPECT_NE(con->RowText(12).find("Pfad und Dateiname des CallerID phone-books angeben"), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Achtung: Bestehende Einträge werden gnadenlos überschrieben"_cp),
            std::string::npos);
  EXPECT_EQ(BottomRows(), KeyBarRows(screen::KeyBarPhoneBookName));
  tui::CloseAllWindows();
  // The main key bar is drawn again so the following calls start from the same screen as
  // screenBefore.
  screen::DrawKeyBar(screen::KeyBarMain);

  // Enter writes the proposal; afterwards the screen is as it was.
  con->Key('\r');
  exports::ExportCallerId(*list);
  EXPECT_EQ(exporttest::ReadFile(target), ";?\?\?/analog\r\n"
                                          "0221123;Adam Eva\r\n"
                                          "055;Adam Eva (FAX)\r\n"
                                          "01701;B\x84r\r\n");
  EXPECT_EQ(Snapshot(), screenBefore);
  // The dialog used exactly the one queued key.
  EXPECT_EQ(con->PendingScript(), 0u);

  // Esc writes nothing and leaves the file as it was.
  consumertest::WriteFile(target, "old");
  // Esc cancels the dialog, and the file written just before keeps its content.
  con->Key(27);
  exports::ExportCallerId(*list);
  EXPECT_EQ(exporttest::ReadFile(target), "old");
  EXPECT_EQ(Snapshot(), screenBefore);

  // A typed name replaces the proposal; a file that cannot be made gives the error box.
  const std::string bad = exportDir + "none/caller.txt";
  // The typed text replaces the proposal. Its directory is missing, so the error box opens and
  // waits, and the script then runs out.
  con->Type(bad + "\r");
  EXPECT_THROW(exports::ExportCallerId(*list), platform::ScriptExhausted);
  // Only the error box remains; the name dialog has already closed.
  EXPECT_EQ(tui::WindowDepth(), 1);
  const std::string dump = con->Dump();
  EXPECT_NE(dump.find("[Fehler/Error]"), std::string::npos) << dump;
  EXPECT_NE(con->RowText(10).find("Kann Datei nicht schreiben!"), std::string::npos) << dump;
  EXPECT_NE(con->RowText(11).find(bad), std::string::npos) << dump;
  EXPECT_NE(con->RowText(12).find("Datei nicht gefunden"), std::string::npos) << dump;
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(FormatDialogs, CapiTelAndGmxProposalsInEnglish) {
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::ExportCapiTel(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(8).find("[CapiTel Export]"), std::string::npos);
  EXPECT_EQ(con->Text(10, 10, 10), "Filename :");
  // The width is the path plus "CapiTel.Nam" (11 characters) plus one blank, so the proposal ends
  // exactly there.
  EXPECT_EQ(con->Text(21, 10, int(exportDir.size()) + 12), exportDir + "CapiTel.Nam ");
  EXPECT_NE(con->RowText(12).find("Please enter the path and filename"), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Caution: Current phonebook will be overwritten"), std::string::npos);
  tui::CloseAllWindows();

  EXPECT_THROW(exports::ExportGmx(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(8).find("[GMX Export]"), std::string::npos);
  EXPECT_EQ(con->Text(21, 10, int(exportDir.size()) + 8), exportDir + "gmx.csv ");
  EXPECT_NE(con->RowText(14).find("Caution: Current addressbook will be overwritten"), std::string::npos);
  tui::CloseAllWindows();

  con->Key('\r');
  exports::ExportCapiTel(*list);
  // Each number gets its own line. The fax number is marked "(FAX)" and, like the others, loses
  // its blanks.
  EXPECT_EQ(exporttest::ReadFile(exportDir + "CapiTel.Nam"),
            "123|Adam Eva|*|*|*|*|1|*\r\n055|Adam Eva (FAX)|*|*|*|*|1|*\r\n01701|B\x84r|*|*|*|*|1|*\r\n");
  con->Key('\r');
  exports::ExportGmx(*list);
  const std::string gmx = exporttest::ReadFile(exportDir + "gmx.csv");
  // The header line is skipped. In these quoted fields the numbers keep their blanks, as in "0
  // 55".
  EXPECT_EQ(gmx.substr(gmx.find("\r\n") + 2),
            "\"Eva\",\"Adam\",\"\",\"\",\"\",\"\",\"\",\"123\",\"\",\"0 55\",\"\",\"\"\r\n"
            "\"\",\"B\x84r\",\"\",\"\",\"\",\"\",\"0170 1\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

// Neither FaxWorks nor SQL asks for a name or shows a confirmation. The file goes straight into
// the export directory.
TEST_F(FormatDialogs, FaxWorksAndSqlWriteIntoTheExportDirectory) {
  const auto screenBefore = Snapshot();
  exports::ExportFaxWorks(*list);
  EXPECT_EQ(exporttest::ReadFile(exportDir + "FaxWorks.PBK"), "Adam,,0 55,,Eva,123\r\n");
  EXPECT_EQ(Snapshot(), screenBefore);  // no confirmation

  exports::ExportSql(*list);
  const std::string sql = exporttest::ReadFile(exportDir + "Pelk.SQL");
  EXPECT_EQ(sql.substr(0, 18), "SET NAMES cp850;\r\n");
  EXPECT_NE(sql.find("INSERT INTO Pelk values (0,'B\x84r','',"), std::string::npos);
  EXPECT_EQ(Snapshot(), screenBefore);

  // Without the directory: the error boxes name the file.
  core::TheConfig().EXPORTPFAD = dir + "missing/";
  EXPECT_THROW(exports::ExportFaxWorks(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("Kann FaxWorks Telefonbuch nicht schreiben!"), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(11).find(dir + "missing/FaxWorks.PBK"), std::string::npos) << con->Dump();
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::ExportSql(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("Cannot write MySQL data file!"), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(11).find(dir + "missing/Pelk.SQL"), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(12).find("File not found"), std::string::npos) << con->Dump();
}

TEST_F(FormatDialogs, LatexLetterNeedsTheOwnAddress) {
  // No address is marked as own, so the error box with one beep appears and the export directory
  // stays empty.
  EXPECT_THROW(exports::WriteLatexLetter(*list), platform::ScriptExhausted);
  EXPECT_EQ(con->CharAt(20, 10), '\xC9');
  EXPECT_EQ(con->CharAt(60, 16), '\xBC');
  EXPECT_NE(con->RowText(10).find("[Fehler]"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("Keine eigene Adresse markiert!"), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(con->beeps(), 1);
  tui::CloseAllWindows();
  EXPECT_TRUE(std::filesystem::is_empty(exportDir));

  // Bär becomes the own address and Adam the current one. The file name comes from Adam and Eva.
  // The signature is Bär's, with a blank before it because Bär has no first name.
  store::SetOwnAddress(list->Slot(2), true);
  list->OwnAddressIndex = 2;
  list->CurrentIndex = 1;
  const auto screenBefore = Snapshot();
  exports::WriteLatexLetter(*list);
  const std::string letter = exporttest::ReadFile(exportDir + "AdamEva.TeX");
  EXPECT_EQ(letter.substr(0, 33), "% TeX file created by Pelk 1.80\r\n");
  EXPECT_NE(letter.find("\\signature{ B\x84r}"), std::string::npos);
  EXPECT_NE(letter.find("  {Eva Adam\\\\\r\n"), std::string::npos);
  EXPECT_EQ(Snapshot(), screenBefore);

  core::TheConfig().EXPORTPFAD = dir + "missing/";
  EXPECT_THROW(exports::WriteLatexLetter(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("Kann LaTeX Datei nicht schreiben!"), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(11).find(dir + "missing/AdamEva.TeX"), std::string::npos) << con->Dump();
}

TEST_F(FormatDialogs, PelkDbfRunsOnItsThreadWithProgressOnRowOne) {
  const std::string rowBefore = con->RowText(1);
  // The group filter leaves only Bär, so the counter shows 2, Bär's number in the list.
  list->GroupFilter = 2;  // only Bär
  exports::ExportPelkDbf(*list);
  // The thread writes the text, the first number, then pauses on fake time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (con->CharAt(53, 1) != '2' && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  EXPECT_EQ(con->Text(27, 1, 26), "dBase Export in Pelk.DBF: ");
  EXPECT_EQ(con->AttrAt(27, 1), tui::Color(tui::kLabelColor));
  EXPECT_EQ(con->CharAt(53, 1), '2');  // the address's number in the list
  EXPECT_EQ(con->AttrAt(53, 1), tui::Color(tui::kCounterColor));
  // The thread is still paused at the address, so the export is not finished yet.
  EXPECT_FALSE(core::ExportDone);
  // Meanwhile the main thread goes on with the list.
  list->Slot(2).Name.set("Changed");
  ASSERT_TRUE(WaitExportDone());
  // Row 1 is restored once the thread ends. A successful run leaves no notice behind.
  EXPECT_EQ(con->RowText(1), rowBefore);
  EXPECT_FALSE(exports::ExportNoticePending());
  const std::string dbf = exporttest::ReadFile(exportDir + "Pelk.DBF");
  // The file is a 609-byte header, one 429-byte record for the one address and one more byte. The
  // name starts one byte into the record, at 610.
  ASSERT_EQ(dbf.size(), 609u + 429 + 1);
  EXPECT_EQ(dbf.substr(610, 4), "B\x84r ");
  // Field descriptors are 32 bytes each starting at offset 32, so NOTIZ is the sixteenth one.
  EXPECT_EQ(dbf.substr(32, 4), "NAME");
  EXPECT_EQ(dbf.substr(64, 7), "VORNAME");
  EXPECT_EQ(dbf.substr(32 + 15 * 32, 5), "NOTIZ");  // the label of user field 0
}

TEST_F(FormatDialogs, ATableLostWhileTheThreadRunsIsToldByTheMainThread) {
  exports::ExportPelkDbf(*list);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (con->CharAt(53, 1) != '1' && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  ASSERT_EQ(con->CharAt(53, 1), '1');
  // The directory goes while the thread pauses: the table cannot be put in place.
  std::filesystem::remove_all(exportDir);
  ASSERT_TRUE(WaitExportDone());
  // The thread opens no window itself. The error waits as a notice until the main thread polls.
  EXPECT_EQ(tui::WindowDepth(), 0);
  ASSERT_TRUE(exports::ExportNoticePending());
  EXPECT_THROW(exports::PollExportNotices(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("[dBase File]"), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(12).find("Kann Datei »Pelk.DBF« nicht schreiben!"_cp), std::string::npos) << con->Dump();
  EXPECT_FALSE(exports::ExportNoticePending());
}

TEST_F(FormatDialogs, StarOfficeConfirmationWaitsForTheMainThread) {
  tui::SetLanguage(tui::Language::English);
  exports::ExportStarOffice(*list);
  // The confirmation also waits as a notice until the main thread polls for it.
  ASSERT_TRUE(WaitExportDone());
  EXPECT_EQ(tui::WindowDepth(), 0);
  ASSERT_TRUE(exports::ExportNoticePending());
  EXPECT_THROW(exports::PollExportNotices(), platform::ScriptExhausted);
  // Centred 60 x 8 from (10, 8).
  EXPECT_EQ(con->CharAt(10, 8), '\xC9');
  EXPECT_EQ(con->CharAt(70, 16), '\xBC');
  EXPECT_NE(con->RowText(8).find("[SO 5.1 dBase File]"), std::string::npos);
  EXPECT_NE(con->RowText(10).find("File »Adressen.DBF« created in directory"_cp), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(11).find(exportDir), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(13).find("Press any key to continue"), std::string::npos) << con->Dump();
  tui::CloseAllWindows();
  EXPECT_FALSE(exports::ExportNoticePending());
  // The table is a 961-byte header, two 1434-byte records and one byte. A 512-byte DBT file is
  // written next to it.
  EXPECT_EQ(exporttest::ReadFile(exportDir + "Adressen.DBF").size(), 961u + 2 * 1434 + 1);
  EXPECT_EQ(exporttest::ReadFile(exportDir + "Adressen.DBT").size(), 512u);

  // German: three lines.
  tui::SetLanguage(tui::Language::German);
  exports::ExportStarOffice(*list);
  ASSERT_TRUE(WaitExportDone());
  EXPECT_THROW(exports::PollExportNotices(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("Datei »Adressen.DBF« in Verzeichnis"_cp), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(11).find(exportDir), std::string::npos);
  EXPECT_NE(con->RowText(12).find("erstellt."), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
}

TEST_F(FormatDialogs, DbaseRefusals) {
  // A table that cannot be written: the window, and no thread.
  core::TheConfig().EXPORTPFAD = dir + "missing/";
  // The table cannot be opened, so the error window appears before any thread starts, and
  // ExportDone stays true.
  EXPECT_THROW(exports::ExportPelkDbf(*list), platform::ScriptExhausted);
  EXPECT_EQ(con->CharAt(17, 10), '\xC9');
  EXPECT_NE(con->RowText(10).find("[dBase File]"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("Kann Datei »Pelk.DBF« nicht schreiben!"_cp), std::string::npos) << con->Dump();
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_TRUE(core::ExportDone);
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::ExportStarOffice(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("[SO 5.1 dBase File]"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("Cannot write to »Adressen.DBF«!"_cp), std::string::npos) << con->Dump();
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::German);
  core::TheConfig().EXPORTPFAD = exportDir;

  // Read-only: the notice, nothing written.
  list->ReadOnlyMode = true;
  // Read-only mode refuses with a notice. Neither refused call writes anything into the directory.
  EXPECT_THROW(exports::ExportPelkDbf(*list), platform::ScriptExhausted);
  EXPECT_NE(con->Dump().find("[Read-Only, remeber?]"), std::string::npos);
  tui::CloseAllWindows();
  list->ReadOnlyMode = false;
  EXPECT_TRUE(std::filesystem::is_empty(exportDir));

  // One at a time: the second start gets the busy window.
  exports::ExportPelkDbf(*list);
  EXPECT_FALSE(core::ExportDone);
  EXPECT_THROW(exports::ExportStarOffice(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(7).find("[Export - Mööp!]"_cp), std::string::npos) << con->Dump();
  tui::CloseAllWindows();
  ASSERT_TRUE(WaitExportDone());
  EXPECT_TRUE(std::filesystem::exists(exportDir + "Pelk.DBF"));
  EXPECT_FALSE(std::filesystem::exists(exportDir + "Adressen.DBF"));
}

}  // namespace
