/*
 * Writes the current address to the text file named by ADRESSDATEI. AddressFileText lays the
 * record out as ten CR LF lines: name, street, country-postcode-city, phones, fax, and five
 * further fields. WriteAddressToFile replaces the file with ReplaceFileAtomically. It then shows
 * either a timed notice or an error window naming the shortened path and the OS error.
 */
#include "export/address_file.h"


#include "core/config.h"
#include "core/error_texts.h"
#include "core/paths.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

void Line(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

// The name as the error window shows it: the whole path, shortened.
std::string ShownPath(const std::string& name) {
  const std::string full = platform::AbsolutePath(name);
  // If no absolute path can be made, the name as configured is shown instead.
  return core::ShortenPath(20, full.empty() ? name : platform::LexicallyNormal(full));
}

}  // namespace

std::string AddressFileText(const store::AddressRecord& r) {
  std::string out;
  Line(out, r.Name.get() + " " + r.Vorname.get());
  Line(out, r.Strasse.view());
  Line(out, r.Land.get() + "-" + r.PLZ.get() + " " + r.Ort.get());
  std::string fon = "Fon: ";
  const store::PString<20>* numbers[] = {&r.Telefon1, &r.Telefon2, &r.Telefon3};
  const store::PString<15>* notes[] = {&r.TelefonK1, &r.TelefonK2, &r.TelefonK3};
  // An empty number is skipped along with its note, but the others keep their numbers: with only
  // Telefon2 set, the line reads "Fon: #2:…".
  for (int n = 0; n < 3; ++n) {
    if (numbers[n]->empty()) continue;
    fon += "#" + std::to_string(n + 1) + ":" + numbers[n]->get() + " ";
    if (!notes[n]->empty()) fon += "(" + notes[n]->get() + ") ";
  }
  Line(out, fon);
  Line(out, "Fax: " + r.Fax.get());
  // Empty fields still give an empty line, so the file always has ten lines.
  for (std::string_view field : {r.Geboren.view(), r.eMail.view(), r.User0.view(), r.User1.view(), r.User2.view()})
    Line(out, field);
  return out;
}

void WriteAddressToFile(const store::AddressList& list) {
  // Without a current address no file is written and no window appears.
  if (list.CurrentIndex < 1 || list.CurrentIndex > list.AddressCount) return;
  const std::string& name = core::TheConfig().ADRESSDATEI;
  int error = 0;
  if (!platform::ReplaceFileAtomically(name, AddressFileText(list.Slot(list.CurrentIndex)), &error)) {
    tui::MessageBox("[Fehler]",
                    {std::string("Kann »"_cp) + ShownPath(name) + std::string("« nicht schreiben!"_cp),
                     core::OsErrorText(error, tui::English())},
                    true, 15, 9, 65, 16);
    return;
  }
  tui::OpenCenteredWindow(40, 4, 0, tui::Color(tui::kDialogColor), "[Export]");
  tui::WriteCentered(2, tui::ByLanguage("Adresse in Datei geschrieben.", "Address written to file."),
                     tui::Color(tui::kDialogAccentColor));
  // Flushed so that the notice is on screen during the delay.
  platform::TheConsole().Flush();
  // A delay of zero or less closes the notice at once.
  if (tui::MessageDelay() > 0) platform::SleepMs(tui::MessageDelay());
  tui::CloseWindow();
}

}  // namespace exports
