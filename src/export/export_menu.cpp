/*
 * Runs the export menu: two language tables of entry texts, a selection bar that moves a highlight
 * over window lines, and a dispatcher from the chosen number to an export function. ExportMenu
 * draws the export key bar and window, writes the entries, runs the bar, then closes the window
 * and restores the main key bar before running the entry, so every export starts with the menu
 * gone. Entry 2 runs only when an own address is marked; otherwise an error box is shown instead.
 */
#include "export/export_menu.h"

#include "export/address_file.h"
#include "export/envelope.h"
#include "export/format_exports.h"
#include "export/printer_list.h"
#include "export/text_export.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

// Index i holds entry i + 1 of RunExportEntry, so both tables must keep this order. Texts with
// umlauts use the _cp literal to get code page 850 bytes.
const std::array<std::string_view, kMenuEntries> kMenuGerman = {
    "aktuelle Adressen in ASCII Datei",
    "aktuelle Adresse auf Briefumschlag drucken",
    "aktuelle Adresse auf Drucker",
    "alle Adressen in ASCII Datei",
    "alle Adressen auf Drucker",
    "alle Adressen in dBase III Datei",
    "alle Adressen für CallerID"_cp,
    "aktuelle Adresse in LaTeX DINBrief",
    "alle Adressen in Faxworks Telefonbuch",
    "alle Adressen in StarOffice 5.1 Adressbuch",
    "alle Adressen für CapiTel"_cp,
    "alle Adressen für MySQL"_cp,
    "alle Adressen für GMX Adressbuch"_cp,
};

const std::array<std::string_view, kMenuEntries> kMenuEnglish = {
    "current address to ASCII file",
    "print current address on envelope",
    "print current address",
    "write all adresses to ASCII file",
    "print all adsresses",
    "all addresses to dBase III file",
    "all addresses for CallerID",
    "current address to LaTeX DINBrief",
    "all addresses to Faxworks phonebook",
    "all addresses to StarOffice 5.1 addressbook",
    "all addresses to CapiTel",
    "all addresses to MySQL",
    "all addresses to GMX addressbook",
};

int RunSelectionBar(int count, int barWidth) {
  // With no lines there is nothing to select; 0 is returned as for Esc, without reading a key.
  if (count < 1) return 0;
  const uint8_t bar = tui::Color(tui::kDialogColor);
  const uint8_t plain = tui::Color(tui::kLabelColor);
  int selected = 1;
  tui::Recolor(2, selected, barWidth, bar);
  for (;;) {
    uint8_t key = tui::ReadKey();
    int next = selected;
    if (key == keys::kExtended) {
      // After the extended prefix a second read gives the key code.
      switch (tui::ReadKey()) {
        // Example with count 13: Down on 13 gives 1, Up on 1 gives 13.
        case keys::kDown: next = selected == count ? 1 : selected + 1; break;
        case keys::kUp: next = selected == 1 ? count : selected - 1; break;
        case keys::kHome: next = 1; break;
        case keys::kEnd: next = count; break;
        default: break;
      }
    } else if (key == keys::kEnter) {
      return selected;
    } else if (key == keys::kEsc) {
      return 0;
    }
    if (next == selected) continue;
    // The old line gets the label colour back before the bar moves, so only one line is ever
    // highlighted.
    tui::Recolor(2, selected, barWidth, plain);
    selected = next;
    tui::Recolor(2, selected, barWidth, bar);
  }
}

void RunExportEntry(store::AddressList& list, int entry) {
  switch (entry) {
    case 1: WriteAddressToFile(list); break;
    case 2:
      // OwnAddress gives 0 when no address is marked as the own one.
      if (OwnAddress(list) != 0) {
        PrintEnvelope(list);
      } else {
        tui::MessageBox(tui::ByLanguage("[Fehler]", "[Error]"),
                        {tui::ByLanguage("Keine eigene Adresse markiert!", "No own address marked!")}, true);
      }
      break;
    case 3: PrintAddress(list); break;
    case 4: WriteAddressList(list, false); break;
    case 5: WriteAddressList(list, true); break;
    case 6: ExportPelkDbf(list); break;
    case 7: ExportCallerId(list); break;
    case 8: WriteLatexLetter(list); break;
    case 9: ExportFaxWorks(list); break;
    case 10: ExportStarOffice(list); break;
    case 11: ExportCapiTel(list); break;
    case 12: ExportSql(list); break;
    case 13: ExportGmx(list); break;
    // 0 from Esc and any number outside 1..13 do nothing.
    default: break;
  }
}

void ExportMenu(store::AddressList& list) {
  screen::DrawKeyBar(screen::KeyBarExport);
  tui::OpenWindow(15, 7, 65, 21, tui::Color(tui::kScreenColor), "[Export & Pils]");
  const auto& entries = tui::English() ? kMenuEnglish : kMenuGerman;
  for (int i = 0; i < kMenuEntries; ++i) tui::WriteCentered(i + 1, entries[size_t(i)], tui::Color(tui::kLabelColor));
  int entry = RunSelectionBar(kMenuEntries, 47);
  tui::CloseWindow();
  screen::DrawKeyBar(screen::KeyBarMain);
  RunExportEntry(list, entry);
}

}  // namespace exports
