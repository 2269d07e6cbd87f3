// The export menu: window, entries in both languages, the selection bar and
// its keys, and what Enter runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_menu.h"
#include "export/text_export.h"
#include "export_screen_fixture.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "platform/virtual_console.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;

class ExportMenuTest : public exporttest::ExportScreenTest {
 protected:
  void SetUp() override {
    ExportScreenTest::SetUp();
    exporttest::FillList(*list, {{.Name = "Adam", .Vorname = "Anton", .Ort = "Berlin"}, {.Name = "Bauer"}});
  }
  // Runs the menu until the key script is used up; the menu stays on screen.
  void MenuUntilKeysRunOut() { EXPECT_THROW(exports::ExportMenu(*list), platform::ScriptExhausted); }
  // Window rows 8..20 hold entries 1..13; the selected one carries the bar.
  int BarRow() const {
    int found = 0;
    for (int row = 8; row <= 20; ++row) {
      if (con->AttrAt(17, row) != tui::Color(tui::kDialogColor)) continue;
      EXPECT_EQ(found, 0) << "two bars";
      found = row;
    }
    return found;
  }
};

TEST_F(ExportMenuTest, WindowEntriesAndColours) {
  MenuUntilKeysRunOut();
  EXPECT_EQ(con->Text(15, 7, 3), "\xC9\xCD\xCD");  // ╔══
  EXPECT_EQ(con->Text(33, 7, 15), "[Export & Pils]");
  EXPECT_EQ(con->CharAt(65, 21), '\xBC');          // ╝
  for (int i = 0; i < exports::kMenuEntries; ++i) {
    const std::string row = con->RowText(8 + i);
    EXPECT_NE(row.find(exports::kMenuGerman[size_t(i)]), std::string::npos) << "entry " << i + 1;
  }
  // Centred in the 49 columns of the window.
  EXPECT_EQ(con->Text(24, 8, 32), "aktuelle Adressen in ASCII Datei");
  EXPECT_EQ(con->Text(19, 9, 42), "aktuelle Adresse auf Briefumschlag drucken");
  // Bar: 47 cells from window column 2 on entry 1, dialog colour; other
  // entries in the label colour on the screen-coloured window.
  for (int x = 17; x <= 63; ++x) EXPECT_EQ(con->AttrAt(x, 8), tui::Color(tui::kDialogColor)) << x;
  EXPECT_EQ(con->AttrAt(16, 8), tui::Color(tui::kScreenColor));
  EXPECT_EQ(con->AttrAt(64, 8), tui::Color(tui::kScreenColor));
  EXPECT_EQ(con->AttrAt(24, 9), tui::Color(tui::kLabelColor));
  EXPECT_EQ(con->AttrAt(17, 9), tui::Color(tui::kScreenColor));
  EXPECT_EQ(BarRow(), 8);
}

TEST_F(ExportMenuTest, EnglishEntries) {
  tui::SetLanguage(tui::Language::English);
  MenuUntilKeysRunOut();
  EXPECT_EQ(con->Text(33, 7, 15), "[Export & Pils]");
  for (int i = 0; i < exports::kMenuEntries; ++i)
    EXPECT_NE(con->RowText(8 + i).find(exports::kMenuEnglish[size_t(i)]), std::string::npos) << "entry " << i + 1;
  EXPECT_EQ(con->Text(31, 12, 19), "print all adsresses");
}

TEST_F(ExportMenuTest, SelectionKeys) {
  struct Case {
    std::vector<uint8_t> scans;  // extended keys; 0xFF stands for the ordinary key 'x'
    int entry;
  } cases[] = {
      {{}, 1},
      {{keys::kUp}, 13},
      {{keys::kUp, keys::kUp}, 12},
      {{keys::kDown, keys::kDown}, 3},
      {{keys::kEnd}, 13},
      {{keys::kEnd, keys::kDown}, 1},
      {{keys::kEnd, keys::kHome}, 1},
      {{keys::kDown, keys::kLeft, keys::kF1, keys::kPgDn, 0xFF, keys::kDown}, 3},
  };
  for (const Case& c : cases) {
    for (uint8_t scan : c.scans) {
      if (scan == 0xFF) con->Type("x");
      else con->Extended(scan);
    }
    MenuUntilKeysRunOut();
    EXPECT_EQ(BarRow(), 7 + c.entry) << "case ending on entry " << c.entry;
    // The bar left the other entries in the label colour.
    for (int row = 8; row <= 20; ++row) {
      if (row == 7 + c.entry) continue;
      EXPECT_NE(con->AttrAt(17, row), tui::Color(tui::kDialogColor)) << row;
    }
    tui::CloseAllWindows();
  }
  // Thirteen times Down comes back to entry 1.
  for (int i = 0; i < 13; ++i) con->Extended(keys::kDown);
  MenuUntilKeysRunOut();
  EXPECT_EQ(BarRow(), 8);
}

TEST_F(ExportMenuTest, EscRestoresTheScreenWithTheMainKeyBar) {
  FillPattern();
  screen::DrawKeyBar(screen::KeyBarMain);
  const auto expected = Snapshot();
  FillPattern();
  con->Extended(keys::kDown);
  con->Type("\x1b");
  exports::ExportMenu(*list);
  EXPECT_EQ(Snapshot(), expected);
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "MyPLK.TXT"));
}

TEST_F(ExportMenuTest, EnterRunsTheEntry) {
  // Entry 4: the text export.
  con->Extended(keys::kDown);
  con->Extended(keys::kDown);
  con->Extended(keys::kDown);
  con->Type("\r");
  exports::ExportMenu(*list);
  EXPECT_EQ(exporttest::ReadFile(dir + "EXPORT/Pelk.TXT"),
            exports::DelimitedText(*list, "\xFA", "\r"));
  // Entry 1: the current address to its file.
  con->Extended(keys::kEnd);
  con->Extended(keys::kHome);
  con->Type("\r");
  exports::ExportMenu(*list);
  EXPECT_EQ(exporttest::ReadFile(dir + "MyPLK.TXT").substr(0, 12), "Adam Anton\r\n");
  // Entry 5 prints the list.
  for (int i = 0; i < 4; ++i) con->Extended(keys::kDown);
  con->Type("\r");
  exports::ExportMenu(*list);
  EXPECT_NE(Printed().find("    2 Bauer \r\n"), std::string::npos);
}

TEST_F(ExportMenuTest, EnvelopeNeedsAnOwnAddress) {
  con->Extended(keys::kDown);
  con->Type("\r");
  EXPECT_THROW(exports::ExportMenu(*list), platform::ScriptExhausted);
  EXPECT_NE(con->Dump().find("[Fehler]"), std::string::npos);
  EXPECT_NE(con->Dump().find("Keine eigene Adresse markiert!"), std::string::npos);
  EXPECT_EQ(con->beeps(), 1);
  tui::CloseAllWindows();

  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::RunExportEntry(*list, 2), platform::ScriptExhausted);
  EXPECT_NE(con->Dump().find("[Error]"), std::string::npos);
  EXPECT_NE(con->Dump().find("No own address marked!"), std::string::npos);
}

}  // namespace
