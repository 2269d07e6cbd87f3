// The current address to its file (Alt-W) and the delimited list in the
// export directory: the files, the notices, the log and the error windows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/config.h"
#include "export/address_file.h"
#include "export/text_export.h"
#include "export_screen_fixture.h"
#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using exporttest::ReadFile;

// Fixture with two addresses. Adam is in group 1 and has a second phone number; Bauer is in group
// 2 and has a town.
class ExportFiles : public exporttest::ExportScreenTest {
 protected:
  void SetUp() override {
    ExportScreenTest::SetUp();
    exporttest::FillList(*list, {{.Name = "Adam", .Vorname = "Anton", .Telefon2 = "030 2", .Gruppen = 1},
                                 {.Name = "Bauer", .Vorname = "Berta", .Ort = "Ulm", .Gruppen = 2}});
  }
};

TEST_F(ExportFiles, AddressFileReplacedEachTime) {
  // A 2000-byte file is put in place first. The exact comparison below then shows the new text
  // replaces it completely, leaving no old tail.
  std::ofstream(dir + "MyPLK.TXT") << std::string(2000, 'x');
  FillPattern();
  const auto before = Snapshot();
  // With CurrentIndex 2 the file is written for Bauer.
  list->CurrentIndex = 2;
  // The clock is the fake one, so the notice's pause comes out as exactly 600 ms.
  const int64_t start = platform::NowMs();
  exports::WriteAddressToFile(*list);
  EXPECT_EQ(ReadFile(dir + "MyPLK.TXT"), exports::AddressFileText(list->Slot(2)));
  EXPECT_EQ(ReadFile(dir + "MyPLK.TXT").substr(0, 13), "Bauer Berta\r\n");
  // The notice stayed for the message delay and is gone.
  EXPECT_EQ(platform::NowMs() - start, 600);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ExportFiles, AddressFileCannotBeWritten) {
  // The directory does not exist. The write fails, and the window shows the path in its shortened
  // form.
  core::TheConfig().ADRESSDATEI = dir + "missing/MyPLK.TXT";
  EXPECT_THROW(exports::WriteAddressToFile(*list), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(36, 9, 8), "[Fehler]");
  EXPECT_NE(con->RowText(11).find("Kann \xAF../missing/MyPLK.TXT\xAE nicht schreiben!"), std::string::npos)
      << con->RowUtf8(11);
  EXPECT_NE(con->RowText(12).find("Datei nicht gefunden"), std::string::npos) << con->RowUtf8(12);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  // The error gives exactly one beep, and the missing directory is not created.
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "missing"));
}

TEST_F(ExportFiles, TextExportWithLogAndGroupFilter) {
  FillPattern();
  const auto before = Snapshot();
  exports::WriteAddressList(*list, false);
  // f is the default field separator. It appears between all fields, including empty ones, and
  // each record ends with a single CR.
  const std::string f = "\xFA";
  EXPECT_EQ(ReadFile(dir + "EXPORT/Pelk.TXT"),
            "Adam" + f + "Anton" + std::string(5, '\xFA') + f + "" + f + "030 2" + std::string(9, '\xFA') + "\r" +
                "Bauer" + f + "Berta" + f + f + f + f + "Ulm" + std::string(12, '\xFA') + "\r");
  EXPECT_NE(Log().find("\xB3 Schreibe ASCII Adressenliste\r\n"), std::string::npos);
  EXPECT_EQ(Snapshot(), before);

  // Separators as the configuration file writes them, group 2 only.
  core::ApplyConfigText("ASCIIFELDTRENNUNG=#59\r\nASCIISATZTRENNUNG=#13#10\r\n", core::TheConfig());
  ASSERT_EQ(core::TheConfig().ASCIIFELDTRENNUNG, ";");
  list->GroupFilter = 2;
  exports::WriteAddressList(*list, false);
  EXPECT_EQ(ReadFile(dir + "EXPORT/Pelk.TXT"), "Bauer;Berta;;;;Ulm;;;;;;;;;;;;\r\n");
}

TEST_F(ExportFiles, TextExportCannotBeWritten) {
  core::TheConfig().EXPORTPFAD = dir + "nix/";
  EXPECT_THROW(exports::WriteAddressList(*list, false), platform::ScriptExhausted);
  const std::string title = "[" + dir + "nix/Pelk.TXT]";
  // A 38-character title is centred in 80 columns: (80 - 38) / 2 = 21. The assertion keeps the
  // column used below correct.
  ASSERT_EQ(title.size(), 38u);
  EXPECT_EQ(con->Text(21, 9, 38), title);
  EXPECT_EQ(con->Text(12, 11, 39), "Kann TextDatei nicht schreiben! Fehler:");
  EXPECT_EQ(con->Text(12, 12, 20), "Datei nicht gefunden");
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  // The error window is the only window open.
  EXPECT_EQ(tui::WindowDepth(), 1);  // no "please wait" window below it
  // A failed write leaves no log line.
  EXPECT_EQ(Log().find("Schreibe ASCII"), std::string::npos);
  tui::CloseAllWindows();

  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::WriteAddressList(*list, false), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(12, 11, 31), "Cannot write ASCII file! Cause:");
  EXPECT_EQ(con->Text(12, 12, 14), "File not found");
}

}  // namespace
