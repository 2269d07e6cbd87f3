// Printing an envelope: UMSCHLAG.PLK read at each call, the choice window,
// the printed layout, the log line and the window for a missing file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "export/envelope.h"
#include "export_screen_fixture.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "platform/virtual_console.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;

// Fixture whose list holds three addresses. The third is marked as the own address and supplies
// the MYNAME and MYORT values. CurrentIndex counts from 1, so 2 makes Müller the address each
// envelope is printed for.
class EnvelopePrint : public exporttest::ExportScreenTest {
 protected:
  void SetUp() override {
    ExportScreenTest::SetUp();
    // Müller goes through the cp literal, so its umlaut is the single byte that the printed text
    // and the log are compared against.
    exporttest::FillList(*list, {{.Name = "Adam", .Vorname = "Anton", .PLZ = "10115", .Ort = "Berlin"},
                                 {.Name = std::string("Müller"_cp), .Vorname = "Hans", .Ort = "Wien"},
                                 {.Name = "Selbst", .Vorname = "Ich", .Ort = "Heimat", .own = true}});
    list->CurrentIndex = 2;
  }
  // Binary mode keeps the CR LF pairs exactly as written. Each call replaces the whole file, which
  // the re-read check in PrintsTheChosenLayoutAndLogs depends on.
  void WriteLayouts(const std::string& text) { std::ofstream(dir + "UMSCHLAG.PLK", std::ios::binary) << text; }
};

// The SCHRIFT section sits between the two layouts. It therefore reaches only "C5": "DIN lang"
// prints the name plain, while "C5" puts #27 #69 before it.
const std::string kTwoLayouts =
    "UMSCHLAG DIN lang\r\nMYNAME, MYORT\r\n\r\n   VORNAME NAME\r\n   ORT\r\nENDUMSCHLAG\r\n"
    "SCHRIFT\r\nNAME #27 #69\r\nENDSCHRIFT\r\n"
    "UMSCHLAG C5\r\nNAME\r\nENDUMSCHLAG\r\n";

TEST_F(EnvelopePrint, ChoiceWindow) {
  WriteLayouts(kTwoLayouts);
  // Down moves the bar to the second layout. The next key read finds the script empty and throws,
  // which leaves the window on screen to inspect.
  con->Extended(keys::kDown);
  EXPECT_THROW(exports::PrintEnvelope(*list), platform::ScriptExhausted);
  // Columns 10..70, rows 5..8 for two layouts.
  EXPECT_EQ(con->CharAt(10, 5), '\xC9');
  EXPECT_EQ(con->CharAt(70, 8), '\xBC');
  EXPECT_EQ(con->Text(35, 5, 10), "[Umschlag]");
  EXPECT_EQ(con->Text(36, 6, 8), "DIN lang");
  EXPECT_EQ(con->Text(39, 7, 2), "C5");
  // The bar: 57 cells from window column 2, on the second layout now.
  for (int x = 12; x <= 68; ++x) EXPECT_EQ(con->AttrAt(x, 7), tui::Color(tui::kDialogColor)) << x;
  EXPECT_EQ(con->AttrAt(11, 7), tui::Color(tui::kScreenColor));
  EXPECT_EQ(con->AttrAt(69, 7), tui::Color(tui::kScreenColor));
  // The layout that is not selected keeps the label colour.
  EXPECT_EQ(con->AttrAt(36, 6), tui::Color(tui::kLabelColor));
  // The export key bar below.
  tui::CloseAllWindows();
  const auto withWindowGone = Snapshot();
  screen::DrawKeyBar(screen::KeyBarExport);
  EXPECT_EQ(Snapshot(), withWindowGone);
}

TEST_F(EnvelopePrint, PrintsTheChosenLayoutAndLogs) {
  WriteLayouts(kTwoLayouts);
  // The expected screen is the pattern plus the main key bar. It matches afterwards only if
  // PrintEnvelope draws the main bar again when it ends.
  FillPattern();
  screen::DrawKeyBar(screen::KeyBarMain);
  const auto expected = Snapshot();
  FillPattern();
  // Enter takes the first layout, because the bar starts there.
  con->Type("\r");
  exports::PrintEnvelope(*list);
  // Worked trace: "MYNAME, MYORT" becomes "Selbst, Heimat", the empty line stays, and the indented
  // lines become "Hans Müller" and "Wien". A form feed and CR LF close the job.
  EXPECT_EQ(Printed(), "Selbst, Heimat\r\n\r\n   Hans M\x81ller\r\n   Wien\r\n\f\r\n");
  EXPECT_NE(Log().find("\xB3 Briefumschlag M\x81ller Hans\r\n"), std::string::npos) << Log();
  EXPECT_EQ(Snapshot(), expected);

  // Read again at each call: the file changed, so does the envelope.
  WriteLayouts(kTwoLayouts + "UMSCHLAG Neu\r\nPLZ ORT\r\n");
  // Up from the first entry wraps to "Neu". Müller has no PLZ, so "PLZ ORT" prints as " Wien".
  con->Extended(keys::kUp);
  con->Type("\r");
  exports::PrintEnvelope(*list);
  EXPECT_EQ(Printed(), " Wien\r\n\f\r\n");

  // The second layout: the codes before the name.
  con->Extended(keys::kEnd);
  con->Extended(keys::kUp);
  con->Type("\r");
  exports::PrintEnvelope(*list);
  EXPECT_EQ(Printed(), "\x1b\x45M\x81ller\r\n\f\r\n");
}

TEST_F(EnvelopePrint, EscAndEmptyFilePrintNothing) {
  WriteLayouts(kTwoLayouts);
  con->Extended(keys::kDown);
  con->Type("\x1b");
  exports::PrintEnvelope(*list);
  EXPECT_FALSE(WasPrinted());
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(Log().find("Briefumschlag"), std::string::npos);

  // A file without layouts: no window, no key read.
  WriteLayouts("SCHRIFT\nNAME #27\nENDSCHRIFT\nnur Text\n");
  FillPattern();
  const auto before = Snapshot();
  exports::PrintEnvelope(*list);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(WasPrinted());
}

// No UMSCHLAG.PLK exists here. The error window waits for a key, and the empty script throws.
TEST_F(EnvelopePrint, MissingFile) {
  EXPECT_THROW(exports::PrintEnvelope(*list), platform::ScriptExhausted);
  EXPECT_EQ(con->CharAt(17, 9), '\xC9');
  EXPECT_EQ(con->CharAt(63, 15), '\xBC');
  EXPECT_EQ(con->Text(36, 9, 8), "[Fehler]");
  // The string literal is split because a hex escape takes every following hex digit, so
  // "\x94ffnen" would swallow the "ff".
  EXPECT_NE(con->RowText(11).find("Kann Datei \xAFUMSCHLAG.PLK\xAE nicht \x94" "ffnen!"), std::string::npos)
      << con->RowUtf8(11);
  EXPECT_NE(con->RowText(13).find("Weiter mit 'ner Taste"), std::string::npos);
  tui::CloseAllWindows();

  // The same window in English, to check that the title and the message both switch.
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(exports::PrintEnvelope(*list), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(37, 9, 7), "[Error]");
  EXPECT_NE(con->RowText(11).find("Cannot open \xAFUMSCHLAG.PLK\xAE!"), std::string::npos);
  EXPECT_FALSE(WasPrinted());
}

// A layout with no lines still produces a job, made of the form feed and CR LF alone.
TEST_F(EnvelopePrint, EmptyLayoutPrintsTheFormFeedAlone) {
  WriteLayouts("UMSCHLAG Leer\nENDUMSCHLAG\n");
  con->Type("\r");
  exports::PrintEnvelope(*list);
  EXPECT_EQ(Printed(), "\f\r\n");
}

}  // namespace
