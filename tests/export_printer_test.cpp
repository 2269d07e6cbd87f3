// The printer through a stand-in for the spooler that keeps its standard
// input: the printed address and list byte for byte, Esc, the log lines, and
// the error box of a missing or failing spooler, after which work goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "export/printer.h"
#include "export/printer_list.h"
#include "export/text_export.h"
#include "export_screen_fixture.h"
#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;
using exporttest::ReadFile;

std::string EveryByte(size_t times) {
  std::string job;
  for (size_t t = 0; t < times; ++t)
    for (int b = 0; b < 256; ++b) job += static_cast<char>(b);
  return job;
}

class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = "/tmp/pelk-spool-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::vector<std::string> Capture() const { return {"/bin/sh", "-c", "cat > \"$0\"", dir + "job"}; }
  std::string dir;
};

TEST_F(Spooler, GetsTheJobUnchangedOnItsStandardInput) {
  for (size_t size : {size_t(0), size_t(1), size_t(12000)}) {  // 12000 x 256 bytes: more than a pipe holds
    std::string job = EveryByte(size);
    exports::SpoolResult r = exports::SendToSpooler(Capture(), job);
    EXPECT_EQ(r.osError, 0) << r.message;
    EXPECT_EQ(ReadFile(dir + "job"), job) << size;
  }
}

TEST_F(Spooler, FailuresAreReportedNotFatal) {
  struct Case {
    std::vector<std::string> command;
    int osError;
    std::string message;
  } cases[] = {
      // The first line the spooler complained with, without control characters.
      {{"/bin/sh", "-c", "cat >/dev/null; printf '\\n  lp: Error -\\tno default destination  \\nmore\\n' >&2; exit 1"},
       31, "lp: Error -no default destination"},
      // No complaint: the command and its exit code.
      {{"/bin/sh", "-c", "cat >/dev/null; exit 3"}, 31, "/bin/sh -c cat >/dev/null; exit 3: exit 3"},
      // A spooler that ends without reading: our writing must survive it.
      {{"/bin/sh", "-c", "echo 'lp: gone' >&2; exit 2"}, 31, "lp: gone"},
      {{"/bin/sh", "-c", "kill -9 $$"}, 31, "/bin/sh -c kill -9 $$: signal 9"},
      // No spooler at all.
      {{"/nonexistent/lp", "-o", "raw"}, 2, "/nonexistent/lp -o raw"},
      {{"pelk-no-such-spooler"}, 2, "pelk-no-such-spooler"},
      {{}, 2, ""},
  };
  const std::string job = EveryByte(12000);
  for (const Case& c : cases) {
    exports::SpoolResult r = exports::SendToSpooler(c.command, job);
    EXPECT_EQ(r.osError, c.osError) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
  // An umlaut in the complaint arrives in code page 850; a long one is cut.
  exports::SpoolResult r = exports::SendToSpooler(
      {"/bin/sh", "-c", "printf 'lp: Ziel ungültig %070d\\n' 0 >&2; exit 1"}, "x");
  EXPECT_EQ(r.message, std::string("lp: Ziel ungültig "_cp) + std::string(48, '0'));
}

// ---------------------------------------------------------------- printing

const exporttest::Fields kHans = {.Name = std::string("Müller"_cp),
                                  .Vorname = "Hans",
                                  .Strasse = "Hauptstr. 1",
                                  .PLZ = "10115",
                                  .Ort = "Berlin",
                                  .Land = "D",
                                  .Telefon1 = "030 1",
                                  .TelefonK1 = std::string("Büro"_cp),
                                  .Geboren = "01.02.1960"};

class PrinterScreen : public exporttest::ExportScreenTest {};

TEST_F(PrinterScreen, PrintAddressWithCodesAndLog) {
  exporttest::FillList(*list, {{.Name = "Adam"}, kHans});
  list->CurrentIndex = 2;
  core::TheConfig().DRUCKERCODELISTE = "\x1b@";
  exports::PrintAddress(*list);
  EXPECT_EQ(Printed(), exports::PrintedAddressText(list->Slot(2), "\x1b@"));
  EXPECT_EQ(Printed().substr(0, 34), "\x1b@\r\n\r\n     M\x81ller Hans\r\n     Haupt");
  EXPECT_NE(Log().find("\xB3 Drucke Notiz M\x81ller Hans\r\n"), std::string::npos) << Log();
  EXPECT_EQ(tui::WindowDepth(), 0);
}

TEST_F(PrinterScreen, PrintedListWithPagesAndTheDate) {
  exporttest::FillNumbered(*list, 22);
  list->Slot(1) = exporttest::Record(kHans);
  core::TheConfig().DRUCKERNOUMLAUT = true;
  exports::PrintAddressList(*list);
  const std::string job = Printed();
  // The fake clock stands at 06.12.2001 09:05:07.
  EXPECT_EQ(job, exports::PrintedListText(*list, "", 21, "06.12.2001 09:05:07", {}));
  const std::string start = "\r\n\r\n    Adressliste vom 06.12.2001 09:05:07" + std::string(27, ' ') +
                            "Seite:  1\r\n\r\r\n    1 Mueller Hans *01.02.1960\r\n      D - 10115 Berlin, Hauptstr. 1\r\n";
  EXPECT_EQ(job.substr(0, start.size()), start);
  EXPECT_NE(job.find("   21 A0021 V\r\n      \r\n      \r\n\f\r\n\r\n    Adressliste vom 06.12.2001 09:05:07" +
                     std::string(27, ' ') + "Seite:  2\r\n\r\r\n   22 A0022 V\r\n"),
            std::string::npos);
  EXPECT_EQ(job.back(), '\f');
  EXPECT_NE(Log().find("\xB3 Drucke Adressenliste\r\n"), std::string::npos);
  EXPECT_EQ(tui::WindowDepth(), 0);
}

TEST_F(PrinterScreen, EscTypedBeforeStopsTheListAtOnce) {
  exporttest::FillNumbered(*list, 3);
  con->Type("ab\x1b");  // the last key counts
  exports::PrintAddressList(*list);
  EXPECT_EQ(Printed(), exports::PrintedListText(*list, "", 21, "06.12.2001 09:05:07", [] { return true; }));
  EXPECT_EQ(con->PendingScript(), 0u);

  con->Type("\x1b" "a");  // Esc followed by another key does not stop
  exports::PrintAddressList(*list);
  EXPECT_NE(Printed().find("    3 A0003 V"), std::string::npos);
}

TEST_F(PrinterScreen, FailingSpoolerShowsTheErrorBoxAndGoesOn) {
  exporttest::FillList(*list, {kHans});
  exports::SetSpoolerCommand({"/bin/sh", "-c", "cat >/dev/null; echo 'lp: Error - No default destination.' >&2; exit 1"});
  EXPECT_THROW(exports::PrintAddress(*list), platform::ScriptExhausted);
  // Centred 70 x 8: columns 5..75, rows 8..16.
  EXPECT_EQ(con->Text(33, 8, 14), "[Fehler/Error]");
  EXPECT_NE(con->RowText(10).find("Drucker nicht bereit"), std::string::npos);
  EXPECT_NE(con->RowText(11).find("lp: Error - No default destination."), std::string::npos);
  EXPECT_NE(con->RowText(12).find("Allgemeiner Fehler"), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  tui::CloseAllWindows();

  // After a key the caller goes on: PrinterClose reports the failure.
  con->Type(" ");
  exports::PrinterOpen();
  exports::PrinterWrite("x");
  EXPECT_FALSE(exports::PrinterClose());
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(con->PendingScript(), 0u);
}

TEST_F(PrinterScreen, MissingSpoolerInEnglish) {
  tui::SetLanguage(tui::Language::English);
  exporttest::FillNumbered(*list, 2);
  exports::SetSpoolerCommand({"/nonexistent/lp", "-o", "raw"});
  EXPECT_THROW(exports::PrintAddressList(*list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(10).find("Printer not ready"), std::string::npos);
  EXPECT_NE(con->RowText(11).find("/nonexistent/lp -o raw"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("File not found"), std::string::npos);
  // The window of the list is closed before the job goes out.
  EXPECT_EQ(tui::WindowDepth(), 1);
}

TEST_F(PrinterScreen, SuccessfulCloseAndNothingOpen) {
  exports::PrinterOpen();
  exports::PrinterWriteLn("Zeile");
  exports::PrinterWrite("\f");
  EXPECT_EQ(exports::PrinterJob(), "Zeile\r\n\f");
  EXPECT_TRUE(exports::PrinterClose());
  EXPECT_EQ(Printed(), "Zeile\r\n\f");
  // Closing again sends nothing.
  std::filesystem::remove(printed);
  EXPECT_TRUE(exports::PrinterClose());
  EXPECT_FALSE(WasPrinted());
}

}  // namespace
