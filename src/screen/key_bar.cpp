/*
 * Draws the two key-help rows at the bottom of the screen for a KeyBarMode. The texts are kept in
 * UTF-8 with ^ markup. On first use they are converted once per language to code page 850 and
 * cached in a static table. DrawKeyBar picks the German or English pair, clears both rows and
 * writes them with WriteHotkeys, or centres the quip without markup. While drawing, it widens the
 * text window to the whole screen, then restores the caller's window and cursor.
 */
#include "screen/key_bar.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace screen {

namespace {

// Texts in UTF-8 with ↑ and ↓ standing for the arrow bytes 0x18 and 0x19,
// which code page 850 has no printable form of.
struct BarText {
  // The first text of each language goes on the second-to-last row, the second on the last row; an
  // empty text leaves its row blank.
  std::string_view german1, english1, german2, english2;
};

// Indexed by KeyBarMode. An empty English text means the German one serves both.
constexpr std::array<BarText, 13> kBars = {{
    // KeyBarMain
    {"1^Hilfe  2^Browse 3^Export 4^Memo   5^Kalend 6^GNotiz 7^Suchen 8^Lösche 9^Info   1^0^Ende",
     "1^Help   2^Browse 3^Export 4^Memo   5^Calend 6^Remark 7^Search 8^Delete 9^Info   1^0^Quit", "", ""},
    // KeyBarContinue
    {"T^a^s^t^e^ weiter", "S^p^a^c^e^ continue", "", ""},
    // KeyBarEditForm
    {"F^1^ Hilfe", "F^1^ Help", "A^l^t^-^S^ Zurück und sichern E^s^c^ Zurück OHNE sichern",
     "A^l^t^-^S^ Save and exit E^s^c^ Exit - don't save"},
    // KeyBarMarks
    {"1^.^.^7^ zur markierten Adresse  A^l^t^-^1^.^.^7^ Markierung löschen",
     "1^.^.^7^ Goto marked address  A^l^t^-^1^.^.^7^ Delete mark",
     "A^l^t^-^8^ Alle Markierungen löschen                                       E^s^c^ Ende",
     "A^l^t^-^8^ Delete all marks                                                E^s^c^ Exit"},
    // KeyBarCalendar
    {"P^f^e^i^l^ l^i^n^k^s^/r^e^c^h^t^s^ voriger/nächster Monat  P^f^e^i^l^ a^b^/a^u^f^ voriges/nächstes Jahr",
     "C^u^r^s^o^r^ ^l^e^f^t^/r^i^g^h^t^ last/next month  C^u^r^s^o^r^ d^o^w^n^/^u^p^ last/next year",
     "S^p^a^c^e^ Heute F^ Feiertage F^1^.^.F^1^2^ Jan..Dez I^ Info                   E^s^c^ Zurück",
     "S^p^a^c^e^ Today F^ Holidays F^1^.^.F^1^2^ Jan..Dec I^ Info                   E^s^c^ Zurück"},
    // KeyBarBrowse
    {"A^.^.^.^Z^ Suche  P^g^U^p^/P^g^D^n^ letzter/nächster Buchstabe  P^o^s^1^/E^n^d^e^ erster/letzter   ",
     "A^.^.^.^Z^ Seach  P^g^U^p^/P^g^D^n^ last/next Character P^o^s^1^/E^n^d^ first/last addr",
     "↑^/↓^ letzte/nächste Adresse  R^e^t^ Zurück mit Adresse                  E^s^c^ Zurück",
     "↑^/↓^ last/next address  R^e^t^ Jump to this addr                    E^s^c^ Exit"},
    // KeyBarDays
    {"0^.^.^.^2^5^5^ Tage eingeben  E^s^c^ Zurück", "", "", ""},
    // KeyBarHolidays
    {"*^ = nicht bundeseinheitlicher Feiertag  T^a^s^t^e^ weiter", "",
     "                                                                          ", ""},
    // KeyBarExport
    {"↑^/↓^ auswählen  R^e^t^u^r^n^ Export ausführen  E^s^c^ Zurück", "", "", ""},
    // KeyBarQuip (written centred, without markup)
    {"The Number one Cause of Computer Problems is Computer Solutions", "", "", ""},
    // KeyBarContinueBack
    {"T^a^s^t^e^ weiter E^s^c^ zurück", "S^p^a^c^e^ continue E^s^c^ exit", "", ""},
    // KeyBarGroups
    {"1^.^.^0^ Gruppe schalten ↑^↓^ Gruppe wählen R^e^t^u^r^n^ Gruppen übernehmen E^s^c^ zurück",
     "1^.^.^0^ Toggle group ↑^↓^ Select group  R^e^t^u^r^n^ Use group E^s^c^ Exit",
     "S^p^a^c^e^ gewählte Gruppe schalten", "S^p^a^c^e^ Toggle highlighted group"},
    // KeyBarPhoneBookName
    {"Name eingeben oder n^u^r^ R^e^t^ für übernehmen  E^s^c^ zurück", "", "", ""},
}};

// Ties the table length to KeyBarPhoneBookName as the last mode, so a text too few or too many
// stops the build.
static_assert(kBars.size() == size_t(KeyBarPhoneBookName) + 1, "one text per key bar mode");
// The holiday bar's second German row is 74 spaces; this keeps that literal's width fixed.
static_assert(kBars[KeyBarHolidays].german2.size() == 74);

// UTF-8 → code page 850, the arrows becoming their control bytes.
std::string ToCp850(std::string_view utf8) {
  std::string s;
  s.reserve(utf8.size());
  constexpr std::string_view kUp = "↑", kDown = "↓";
  // Arrows become their control bytes before Cp850FromUtf8 sees the text. Every other byte passes
  // through one at a time, so multi-byte characters such as ö reach that conversion intact.
  for (size_t i = 0; i < utf8.size();) {
    if (utf8.substr(i, kUp.size()) == kUp) {
      s += char(0x18);
      i += kUp.size();
    } else if (utf8.substr(i, kDown.size()) == kDown) {
      s += char(0x19);
      i += kDown.size();
    } else {
      s += utf8[i++];
    }
  }
  return platform::Cp850FromUtf8(s);
}

struct Lines {
  std::string line1, line2;
};

const Lines& LinesOf(KeyBarMode mode, bool english) {
  // Built on the first call only. Each entry holds the German pair at index 0 and the English pair
  // at index 1.
  static const auto table = [] {
    std::array<std::array<Lines, 2>, kBars.size()> t;
    for (size_t i = 0; i < kBars.size(); ++i) {
      const BarText& b = kBars[i];
      t[i][0] = {ToCp850(b.german1), ToCp850(b.german2)};
      // The German pair serves English only when both English texts are empty. One empty English
      // text beside a set one gives a blank row in English.
      bool oneLanguage = b.english1.empty() && b.english2.empty();
      t[i][1] = oneLanguage ? t[i][0] : Lines{ToCp850(b.english1), ToCp850(b.english2)};
    }
    return t;
  }();
  // No bounds check here; DrawKeyBar turns away out-of-range modes before calling.
  return table[size_t(mode)][english ? 1 : 0];
}

}  // namespace

void DrawKeyBar(KeyBarMode mode) {
  // An enum value outside the table draws nothing and changes no window or cursor.
  if (int(mode) < 0 || size_t(mode) >= kBars.size()) return;
  // Saved here and put back at the end, so the caller finds its window and cursor as before.
  const tui::Rect saved = tui::TextWindow();
  const int cursorX = tui::WhereX(), cursorY = tui::WhereY();
  const int cols = tui::ScreenCols();
  const int rows = tui::ScreenRows();
  tui::SetTextWindow(1, 1, cols, rows);

  const uint8_t screenColor = tui::Color(tui::kScreenColor);
  const uint8_t labelColor = tui::Color(tui::kLabelColor);
  const std::string blanks = tui::Replicate(cols, ' ');
  // Both rows are cleared first, so a shorter bar leaves nothing of the previous one.
  tui::WriteAbs(1, rows - 1, blanks, screenColor);
  tui::WriteAbs(1, rows, blanks, screenColor);
  tui::SetTextAttr(screenColor);

  const Lines& lines = LinesOf(mode, tui::English());
  // The quip has no markup, so it is centred as plain text on the upper row, and the lower row
  // stays blank.
  if (mode == KeyBarQuip) {
    tui::WriteCentered(rows - 1, lines.line1, labelColor);
  } else {
    // Hotkey text starts at column 2; an empty line is skipped and its cleared row stays blank.
    if (!lines.line1.empty()) tui::WriteHotkeys(2, rows - 1, lines.line1, labelColor);
    if (!lines.line2.empty()) tui::WriteHotkeys(2, rows, lines.line2, labelColor);
  }

  tui::SetTextWindow(saved);
  tui::GotoXY(cursorX, cursorY);
}

}  // namespace screen
