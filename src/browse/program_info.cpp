/*
 * Shows two fixed pages of program text in a centered window, each line in the interface language.
 * The pages are constant tables of InfoLine rows. ShowPage clears the window and writes each row
 * centered. ProgramInformation opens the window, shows the first page, reads one key to decide
 * whether the second page follows, and then restores the main key bar.
 */
#include "browse/program_info.h"

#include <array>
#include <string_view>

#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace browse {

namespace {

// One centered line of a page: the window row it goes on and its text in each language.
struct InfoLine {
  int row;
  std::string_view german, english;
};

// The last line of both pages, identical in both languages.
constexpr std::string_view kQuip = "»Winners don't use M$ products«"_cp;

constexpr std::array<InfoLine, 11> kPage1 = {{
    {2, "Pelk Adressen Verwaltung"_cp, "Pelk Address Manager"_cp},
    {4, "Version 1.80"_cp, "Version 1.80"_cp},
    {5, "Adressen, Termine und Notizen im Textmodus"_cp, "Addresses, dates and notes in text mode"_cp},
    {6, "Compiliert am 16.05.2001"_cp, "Date of compilation 16.05.2001"_cp},
    {8, "Bis zu 9999 Adressen in einer Datei,"_cp, "Up to 9999 addresses in one file,"_cp},
    {9, "neun Gruppen, sieben Marker, Wildcard-Suche,"_cp, "nine groups, seven markers, wildcard search,"_cp},
    {10, "Kalender mit Feiertagen, Geburtstags-Erinnerung,"_cp, "calendar with holidays, birthday reminder,"_cp},
    {11, "Memos und Gesprächsnotizen zu jeder Adresse,"_cp, "memos and call remarks for every address,"_cp},
    {12, "Export als Text, Tabelle, Brief und SQL."_cp, "export as text, table, letter and SQL."_cp},
    {13, "Läuft in jedem Terminal mit 80 x 25 Zeichen."_cp, "Runs in any terminal of 80 x 25 characters."_cp},
    {15, kQuip, kQuip},
}};

constexpr std::array<InfoLine, 9> kPage2 = {{
    {2, "Dank an alle,"_cp, "Thanks to everyone"_cp},
    {3, "die Fehler gemeldet,"_cp, "who reported bugs,"_cp},
    {4, "Wünsche geäußert"_cp, "asked for features"_cp},
    {5, "und Geduld bewiesen haben,"_cp, "and showed patience,"_cp},
    {6, "und an alle, die mit diesem Programm"_cp, "and to everyone who keeps"_cp},
    {7, "ihre Adressen pflegen."_cp, "their addresses with this program."_cp},
    {9, "Anregungen und Fehlerberichte"_cp, "Suggestions and bug reports"_cp},
    {10, "sind jederzeit willkommen."_cp, "are always welcome."_cp},
    {15, kQuip, kQuip},
}};

template <size_t N>
void ShowPage(const std::array<InfoLine, N>& page) {
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  tui::SetTextAttr(dialog);
  tui::ClrScr();
  // Rows not named in a table stay blank after ClrScr, which gives the pages their gaps.
  for (const InfoLine& l : page) tui::WriteCentered(l.row, tui::ByLanguage(l.german, l.english), dialog);
}

}  // namespace

void ProgramInformation() {
  screen::DrawKeyBar(screen::KeyBarContinueBack);
  tui::OpenCenteredWindow(60, 17, 0, tui::Color(tui::kDialogColor),
                          tui::ByLanguage("[Programm Information]"_cp, "[Program information]"_cp));
  ShowPage(kPage1);
  // The 0 that leads an extended key is skipped: the scan code counts as the key.
  uint8_t key = tui::ReadKey();
  if (key == keys::kExtended) key = tui::ReadKey();
  if (key != keys::kEsc) {
    ShowPage(kPage2);
    // Any key on the second page closes the window, Esc included.
    tui::WaitKey();
  }
  tui::CloseWindow();
  screen::DrawKeyBar(screen::KeyBarMain);
}

}  // namespace browse
