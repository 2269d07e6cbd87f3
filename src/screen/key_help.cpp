/*
 * Builds the F1 key-help text for the main screen in two languages and shows it page by page in a
 * centred window. Both tables are code page 850 literals of the same fixed length. On first use
 * each is copied into owned strings, and a leading "@@" is turned into the two arrow control
 * bytes. KeyHelp switches the key bar to its help mode and writes lines until a page is full. It
 * then waits for a key, clears the window and goes on, and on every path it closes the window and
 * restores the main key bar.
 */
#include "screen/key_help.h"

#include <algorithm>
#include <string_view>

#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

namespace {

// The arrows of the up/down line have no printable code page 850 form; they
// are the control bytes 0x18 and 0x19.
constexpr char kArrowUp = 0x18, kArrowDown = 0x19;
// Only a line that begins with these two characters gets them replaced; the same pair anywhere
// else in a line is left as written.
constexpr std::string_view kArrows = "@@";  // stands for the two arrows in the tables
// Separators are ordinary entries, so each one takes a row of a page and counts toward the page
// stop.
constexpr std::string_view kSeparator = "----------";

// KeyHelp prints by index, and the English table keeps the same order, so entry i describes the
// same key in both languages. The size is fixed by kKeyHelpLines: too many entries fail to
// compile, and too few leave the remaining entries as empty views that print as blank rows.
constexpr std::array<std::string_view, kKeyHelpLines> kGerman = {
    "Alt-#: #1..7 Marker setzen, #=9 Menü"_cp,
    "Alt-8: Marker löschen"_cp,
    "Alt-A: String an serielle Schnittstelle"_cp,
    "Alt-C: Adresse in Clipboard kopieren *OPM"_cp,
    "Alt-D: Nummer eingeben und wählen (manual dial)"_cp,
    "Alt-K: Adresse verdoppeln"_cp,
    "Alt-E: Eigene Adresse markieren"_cp,
    "Alt-G: Gruppen Manager"_cp,
    "Alt-H: Hangup String an serielle Schnittstelle"_cp,
    "Alt-J: Zum letzten Anrufer"_cp,
    "Alt-M: Memofile löschen"_cp,
    "Alt-N: Netmail schreiben *OPM"_cp,
    "Alt-S: Globales Suchen"_cp,
    "Alt-T: Tage für Geburtstags Erinnerer"_cp,
    "Alt-W: Adresse in Textfile schreiben"_cp,
    "Alt-X: Programm beenden"_cp,
    kSeparator,
    "Ctl-A: Alle Memofiles löschen"_cp,
    "Ctl-B: SysUtils.Beeps ein/aus"_cp,
    "Ctl-E: Adresse(n) exportieren"_cp,
    "Ctl-H: Shell Menü (ext. Prog)"_cp,
    "Ctl-I: System Infos"_cp,
    "Ctl-L: Log-File ein/aus"_cp,
    "Ctl-N: Name in V7-Nodeliste suchen *OPM"_cp,
    "Ctl-T: Telefonkosten"_cp,
    kSeparator,
    "1..3 : Nummer 1..3 wählen"_cp,
    "Einfg: Neue Adresse eingeben"_cp,
    "Entf : Adresse löschen"_cp,
    "Pos1 : Zur ersten Adresse"_cp,
    "Ende : Zur letzten Adresse"_cp,
    "PgUp : Zum vorigen Anfangsbuchstabe"_cp,
    "PgDn : Zum nächsten Anfangsbuchstabe"_cp,
    "Enter: Adresse ändern"_cp,
    "A..Z : Schnellsuche im Feld \"Name\""_cp,
    "@@   : vorige/nächste Adresse"_cp,
    "*    : Zur eigenen Adresse"_cp,
    kSeparator,
    "F1   : Hilfe"_cp,
    "F2   : Adressen Browser"_cp,
    "F3   : Export, Drucker, Umschlag"_cp,
    "F4   : Memofile erstellen/bearbeiten"_cp,
    "F5   : Kalender"_cp,
    "F6   : Gesprächsnotizen"_cp,
    "F7   : Globales Suchen"_cp,
    "F8   : Adresse Löschen"_cp,
    "F9   : Programm Info"_cp,
    "F10  : Programm beenden"_cp,
    "F11  : Window List"_cp,
    kSeparator,
    "Shf 1..3: 1..3 Nummer ohne Land wählen"_cp,
    "Shift-F2: Daten sichern"_cp,
    "Shift-F6: Gesprächsnotizen direkt"_cp,
    kSeparator,
    "Ctrl-F1 .. Ctrl-F9: Gruppe schalten"_cp,
    kSeparator,
    "Weitere Infos in »docs/index.htm«"_cp,
};

// Must stay parallel to the German table entry for entry; it is chosen instead when tui::English()
// is true.
constexpr std::array<std::string_view, kKeyHelpLines> kEnglish = {
    "Alt-#: #1..7 set marker, #=9 Menu"_cp,
    "Alt-8: Erase marker"_cp,
    "Alt-A: String to serial port"_cp,
    "Alt-C: Copy address to clipboard *OPM"_cp,
    "Alt-D: Manual dial"_cp,
    "Alt-K: Double address"_cp,
    "Alt-E: Mark own address"_cp,
    "Alt-G: Group manager"_cp,
    "Alt-H: Hangup string to serial port"_cp,
    "Alt-J: Jump to last caller"_cp,
    "Alt-M: Erase memofile"_cp,
    "Alt-N: Write a netmail *OPM"_cp,
    "Alt-S: Search (F7)"_cp,
    "Alt-T: Set days for birthday reminder"_cp,
    "Alt-W: Write address to ASCII file"_cp,
    "Alt-X: Exit program (F10)"_cp,
    kSeparator,
    "Ctl-A: Erase all memofiles"_cp,
    "Ctl-B: SysUtils.Beeps on/off"_cp,
    "Ctl-E: Export addresses (F3)"_cp,
    "Ctl-H: Shell menu (ext. prog)"_cp,
    "Ctl-I: System Infos"_cp,
    "Ctl-L: Log-File on/off"_cp,
    "Ctl-N: Search name in V7 nodelist *OPM"_cp,
    "Ctl-T: Telefoncost (german)"_cp,
    kSeparator,
    "1..3 : Dial number 1..3"_cp,
    "Ins  : Insert new address"_cp,
    "Del  : Delete address"_cp,
    "Pos1 : First address"_cp,
    "End  : Last address"_cp,
    "PgUp : To last initial char"_cp,
    "PgDn : To next initial char"_cp,
    "Enter: Edit address"_cp,
    "A..Z : Quicksearch"_cp,
    "@@   : last/next addresse"_cp,
    "*    : To own address"_cp,
    kSeparator,
    "F1   : Help"_cp,
    "F2   : Address Browser"_cp,
    "F3   : Export, Printer, Envelope"_cp,
    "F4   : Create/Edit memofile"_cp,
    "F5   : Calendar"_cp,
    "F6   : Call remarks"_cp,
    "F7   : Globale search"_cp,
    "F8   : Delete address"_cp,
    "F9   : Program information"_cp,
    "F10  : Quit program"_cp,
    "F11  : Window List"_cp,
    kSeparator,
    "Shf-1..3: Dial number 1..3"_cp,
    "Shift-F2: Save data"_cp,
    "Shift-F6: direct call remarks"_cp,
    kSeparator,
    "Ctrl-F1 .. Ctrl-F9: Toggle group"_cp,
    kSeparator,
    "See »docs/index.htm« for more information"_cp,
};

// Copies each view into an owned string so the arrow bytes can be put in. For example "@@   :
// vorige..." becomes the bytes 0x18 0x19 followed by "   : vorige...", and the line keeps its
// length because two characters replace two.
std::array<std::string, kKeyHelpLines> Build(const std::array<std::string_view, kKeyHelpLines>& texts) {
  std::array<std::string, kKeyHelpLines> lines;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string line(texts[i]);
    if (line.starts_with(kArrows)) line.replace(0, kArrows.size(), std::string{kArrowUp, kArrowDown});
    lines[i] = line;
  }
  return lines;
}

}  // namespace

// Both statics are declared on every call, so both tables are built on the first call whichever
// language is asked for. Function-local statics are initialised only once, so the returned
// reference stays valid for the rest of the program and later calls do no work.
const std::array<std::string, kKeyHelpLines>& KeyHelpLines(bool english) {
  static const std::array<std::string, kKeyHelpLines> german = Build(kGerman);
  static const std::array<std::string, kKeyHelpLines> englishLines = Build(kEnglish);
  return english ? englishLines : german;
}

void KeyHelp() {
  const int rows = tui::ScreenRows();
  const uint8_t help = tui::Color(tui::kHelpColor);
  DrawKeyBar(KeyBarContinueBack);
  tui::OpenCenteredWindow(50, rows - 8, 0, help, tui::ByLanguage("[Tasten-Hilfe]"_cp, "[Keys-Help]"_cp));
  const int perPage = std::max(1, rows - 9);
  const auto& lines = KeyHelpLines(tui::English());
  int row = 1;
  bool ended = false;
  // i counts from 1 so that i % perPage becomes zero exactly after the last line of a full page.
  for (int i = 1; i <= kKeyHelpLines && !ended; ++i) {
    tui::WriteAt(2, row++, lines[size_t(i - 1)], help);
    if (i % perPage != 0) continue;
    // Extended keys arrive as a prefix byte followed by a second code. The second read discards
    // that code so it is not left for the next prompt. Any key other than Esc turns the page.
    uint8_t key = tui::ReadKey();
    if (key == keys::kExtended) {
      (void)tui::ReadKey();
    } else if (key == keys::kEsc) {
      ended = true;
    }
    // After Esc the lines stay as they are. Otherwise the window is cleared in the help colour and
    // writing starts again at row 1.
    if (!ended) {
      tui::SetTextAttr(help);
      tui::ClrScr();
      row = 1;
    }
  }
  // When the lines ran out without Esc, the last, partly filled page still needs its own key
  // press.
  if (!ended) tui::WaitKey();
  tui::CloseWindow();
  // Puts back the main bar that the help mode replaced on entry.
  DrawKeyBar(KeyBarMain);
}

}  // namespace screen
