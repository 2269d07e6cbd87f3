/*
 * Builds the printed text of one address and of the address list as CR LF lines, umlauts passed
 * through NoUmlaut, and hands it to the printer job. PrintAddress sends one address between
 * PrinterOpen and PrinterClose. PrintAddressList shows a wait notice and builds the whole list,
 * asking EscWatch before each address. It closes the notice before sending, so the spooler runs
 * only once the text is complete.
 */
#include "export/printer_list.h"

#include "core/config.h"
#include "core/log.h"
#include "export/no_umlaut.h"
#include "export/printer.h"
#include "export/text_export.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
constexpr int kDefaultPerPage = 21;

// Pads on the left, never cuts: (7, 4) gives "   7", while 12345 stays "12345".
std::string RightAligned(int n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

void Line(std::string& out, std::string_view text) {
  out += text;
  out += kLineEnd;
}

// The three lines of address number n of the list.
void AppendListEntry(std::string& out, const store::AddressRecord& r, int n) {
  // For n = 12 this starts "   12 " and then name, first name and " *birthday" when one is set.
  std::string first = " " + RightAligned(n, 4) + " " + NoUmlaut(r.Name.view()) + " " + NoUmlaut(r.Vorname.view());
  if (!r.Geboren.empty()) first += " *" + NoUmlaut(r.Geboren.view());
  Line(out, first);

  // Separators follow only non-empty parts: Land "D", PLZ "12345", Ort "Town" and no street give "
  // D - 12345 Town".
  std::string second = "      " + NoUmlaut(r.Land.view());
  if (!r.Land.empty()) second += " - ";
  second += NoUmlaut(r.PLZ.view());
  if (!r.PLZ.empty()) second += " ";
  second += NoUmlaut(r.Ort.view());
  if (!r.Strasse.empty()) second += ", ";
  second += NoUmlaut(r.Strasse.view());
  Line(out, second);

  std::string third = "      ";
  const std::string_view numbers[] = {r.Telefon1.view(), r.Telefon2.view(), r.Telefon3.view()};
  const std::string_view notes[] = {r.TelefonK1.view(), r.TelefonK2.view(), r.TelefonK3.view()};
  // Each set number gets its note as label, or "#k:" when the note is empty, and a trailing space.
  for (int k = 0; k < 3; ++k) {
    if (numbers[k].empty()) continue;
    third += notes[k].empty() ? "#" + std::to_string(k + 1) + ":" : NoUmlaut(notes[k]) + ":";
    third += NoUmlaut(numbers[k]) + " ";
  }
  if (!r.Fax.empty()) third += "Fax:" + NoUmlaut(r.Fax.view()) + " ";
  Line(out, third);
}

// Reads the keys typed so far; the last of them decides.
class EscWatch {
 public:
  // Only the last waiting key counts, so Esc followed by another key does not stop. last_
  // persists, so Esc keeps answering true until another key arrives.
  bool operator()() {
    while (tui::KeyPressed()) {
      uint8_t key = tui::ReadKey();
      if (key == keys::kExtended) {
        // Recording kExtended rather than the scan code keeps a scan code equal to Esc from
        // stopping the list.
        tui::ReadKey();  // the scan code: no extended key is Esc
        key = keys::kExtended;
      }
      last_ = key;
    }
    return last_ == keys::kEsc;
  }

 private:
  uint8_t last_ = 0;
};

void Notice(std::string_view text) {
  tui::OpenCenteredWindow(40, 4, 0, tui::Color(tui::kDialogColor));
  tui::WriteCentered(2, text, tui::Color(tui::kDialogAccentColor));
  // Flushing shows the notice before the long work starts; callers close it with CloseWindow.
  platform::TheConsole().Flush();
}

}  // namespace

// Unlike the list entry, separators such as " - " and "FAX : " appear even for empty fields. Ten
// lines follow the codes and two empty lines.
std::string PrintedAddressText(const store::AddressRecord& r, std::string_view codes) {
  std::string out(codes);
  out += kLineEnd;
  out += kLineEnd;
  Line(out, "     " + NoUmlaut(r.Name.view()) + " " + NoUmlaut(r.Vorname.view()));
  Line(out, "     " + NoUmlaut(r.Strasse.view()));
  Line(out, "     " + NoUmlaut(r.Land.view()) + " - " + NoUmlaut(r.PLZ.view()) + " " + NoUmlaut(r.Ort.view()));
  std::string phones = "    ";
  const std::string_view numbers[] = {r.Telefon1.view(), r.Telefon2.view(), r.Telefon3.view()};
  for (int k = 0; k < 3; ++k)
    if (!numbers[k].empty()) phones += " #" + std::to_string(k + 1) + ":" + NoUmlaut(numbers[k]);
  Line(out, phones);
  Line(out, "     FAX : " + NoUmlaut(r.Fax.view()));
  for (std::string_view field : {r.Geboren.view(), r.User0.view(), r.eMail.view(), r.User1.view(), r.User2.view()})
    Line(out, "     " + NoUmlaut(field));
  return out;
}

// A page number of 100 or more simply widens the field. The last line holds CR, so it ends CR CR
// LF.
std::string PageHeader(std::string_view dateTime, int page) {
  std::string out(kLineEnd);
  out += kLineEnd;
  Line(out, "    Adressliste vom " + std::string(dateTime) + std::string(27, ' ') + "Seite: " + RightAligned(page, 2));
  Line(out, "\r");
  return out;
}

std::string PrintedListText(const store::AddressList& list, std::string_view codes, int perPage,
                            std::string_view dateTime, const std::function<bool()>& stop) {
  // Also keeps n % perPage from dividing by zero.
  if (perPage < 1) perPage = kDefaultPerPage;
  int page = 1;
  std::string out(codes);
  out += PageHeader(dateTime, page);
  int n = 0;
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    // Asked before every slot, also slots the group filter skips.
    if (stop && stop()) break;
    const store::AddressRecord& r = list.Slot(i);
    if (!InListExport(r, list.GroupFilter)) continue;
    // n numbers printed addresses, not slots.
    ++n;
    AppendListEntry(out, r, n);
    // With perPage 21 the 21st address is followed by a form feed and the header of page 2. An
    // exact multiple leaves a last page holding only its header.
    if (n % perPage == 0) {
      out += kFormFeed;
      out += PageHeader(dateTime, ++page);
    }
  }
  // Always written, also after Esc or with no address printed.
  out += kFormFeed;
  return out;
}

void PrintAddress(const store::AddressList& list) {
  // No current address: nothing is printed and no job is opened.
  if (list.CurrentIndex < 1 || list.CurrentIndex > list.AddressCount) return;
  const store::AddressRecord& r = list.Slot(list.CurrentIndex);
  PrinterOpen();
  PrinterWrite(PrintedAddressText(r, core::TheConfig().DRUCKERCODELISTE));
  core::LogAction(std::string("│ Drucke Notiz "_cp) + r.Name.get() + " " + r.Vorname.get());
  PrinterClose();
}

void PrintAddressList(const store::AddressList& list) {
  const core::Config& cfg = core::TheConfig();
  PrinterOpen();
  Notice(tui::ByLanguage("Drucke Adressliste. Bitte warten...", "Printing adresslist. Please wait..."));
  core::LogAction("│ Drucke Adressenliste"_cp);
  EscWatch escPressed;
  std::string text = PrintedListText(list, cfg.DRUCKERCODELISTE, cfg.DRUCKERPELKP, tui::NowText(), std::ref(escPressed));
  // The notice is gone before PrinterClose, which may show its error box.
  tui::CloseWindow();
  PrinterWrite(text);
  PrinterClose();
}

}  // namespace exports
