// The menu entries of the telephone books and the GMX address book.
#include <map>

#include "core/config.h"
#include "export/format_exports.h"
#include "export/gmx_csv.h"
#include "export/phonebook_dialogs.h"
#include "export/phonebook_files.h"
#include "platform/cp850.h"
#include "screen/key_bar.h"
#include "tel/country_prefix.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

PhoneBookSettings SettingsFromConfig() {
  const core::Config& c = core::TheConfig();
  PhoneBookSettings s;
  s.exportPrefix = c.CALLERIDEXPORTPREFIX;
  s.areaCode = c.CALLERIDVORWAHL;
  // The prefix file is read once per country code, not once per number.
  s.countryPrefix = [cache = std::map<std::string, std::string, std::less<>>()](std::string_view land) mutable {
    auto it = cache.find(land);
    if (it == cache.end()) it = cache.emplace(std::string(land), tel::LookupCountryPrefix(land)).first;
    return it->second;
  };
  return s;
}

// The dialog, then the file; the notice after success. The key bar goes back
// to the main one in every case.
template <typename Build>
void ExportWithDialog(const FileNameDialog& dialog, Build build, std::string_view doneText) {
  const std::optional<std::string> name = AskFileName(dialog);
  tui::CloseWindow();
  if (name) {
    // The error box names the file that was tried, as entered.
    if (WriteExportFile(*name, build(), tui::ByLanguage("Kann Datei nicht schreiben!", "Cannot write file!"), *name))
      ShowWellDone(doneText);
  }
  screen::DrawKeyBar(screen::KeyBarMain);
}

}  // namespace

void ExportCallerId(store::AddressList& list) {
  FileNameDialog d;
  d.title = "[CallerID Export]";
  d.hint = "Pfad und Dateiname des CallerID phone-books angeben";
  d.caution = "Caution: Current phonebook will be overwritten";
  d.proposal = core::TheConfig().CALLERIDPFAD;
  ExportWithDialog(
      d, [&] { return CallerIdBook(list, SettingsFromConfig()); },
      tui::ByLanguage("CallerID phone book geschrieben.", "CallerID phone book written."));
}

void ExportCapiTel(store::AddressList& list) {
  FileNameDialog d;
  d.title = "[CapiTel Export]";
  d.hint = "Pfad und Dateiname des CapiTel phone-books angeben";
  d.caution = "Caution: Current phonebook will be overwritten";
  d.proposal = core::TheConfig().EXPORTPFAD + "CapiTel.Nam";
  ExportWithDialog(
      d, [&] { return CapiTelBook(list, SettingsFromConfig()); },
      tui::ByLanguage("CapiTel phone book geschrieben.", "CapiTel phone book written."));
}

void ExportGmx(store::AddressList& list) {
  FileNameDialog d;
  d.title = "[GMX Export]";
  d.hint = "Pfad und Dateiname des GMX Adressbuchs";
  d.caution = "Caution: Current addressbook will be overwritten";
  d.proposal = core::TheConfig().EXPORTPFAD + "gmx.csv";
  ExportWithDialog(
      d, [&] { return GmxCsv(list); },
      tui::ByLanguage("GMX Adressbuch geschrieben.", "GMX addressbook successfully written."));
}

void ExportFaxWorks(store::AddressList& list) {
  const std::string path = core::TheConfig().EXPORTPFAD + "FaxWorks.PBK";
  WriteExportFile(path, FaxWorksBook(list),
                  tui::ByLanguage("Kann FaxWorks Telefonbuch nicht schreiben!", "Cannot write FaxWorks phone book!"),
                  path);
}

}  // namespace exports
