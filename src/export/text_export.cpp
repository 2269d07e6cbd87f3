/*
 * Writes the addresses the group filter selects as one delimited text to EXPORTPFAD + "Pelk.TXT",
 * or passes the printer case to PrintAddressList. WriteTextFile opens an AtomicFile, shows a wait
 * notice, writes DelimitedText and commits. A failure at open, write or commit shows TextFileError
 * with the OS error. InListExport is shared with the printed list.
 */
#include "export/text_export.h"

#include "core/config.h"
#include "core/error_texts.h"
#include "core/log.h"
#include "core/paths.h"
#include "export/printer_list.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

void AppendRecord(std::string& out, const store::AddressRecord& r, std::string_view fieldSep,
                  std::string_view recordSep) {
  const std::string_view fields[] = {
      r.Name.view(),     r.Vorname.view(),   r.Strasse.view(),   r.Land.view(),      r.PLZ.view(),
      r.Ort.view(),      r.Telefon1.view(),  r.TelefonK1.view(), r.Telefon2.view(),  r.TelefonK2.view(),
      r.Telefon3.view(), r.TelefonK3.view(), r.Fax.view(),       r.Geboren.view(),   r.eMail.view(),
      r.User0.view(),    r.User1.view(),     r.User2.view()};
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) out += fieldSep;
    first = false;
    out += field;
  }
  out += recordSep;
}

// Beeps and waits for a key before closing its window.
void TextFileError(const std::string& path, int error) {
  // The title names the file; a long directory is shortened to fit the frame.
  tui::OpenCenteredWindow(60, 7, 0, tui::Color(tui::kDialogColor), "[" + core::ShortenPath(56, path) + "]");
  tui::WriteAt(2, 2, tui::ByLanguage("Kann TextDatei nicht schreiben! Fehler:", "Cannot write ASCII file! Cause:"),
               tui::Color(tui::kDialogColor));
  tui::WriteAt(2, 3, core::OsErrorText(error, tui::English()), tui::Color(tui::kDialogAccentColor));
  tui::WriteCentered(5, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

void WriteTextFile(const store::AddressList& list) {
  const core::Config& cfg = core::TheConfig();
  const std::string path = cfg.EXPORTPFAD + "Pelk.TXT";
  platform::AtomicFile file;
  int error = 0;
  // A file that cannot be opened is reported before any notice appears.
  if (!file.Open(path, &error)) {
    TextFileError(path, error);
    return;
  }
  tui::OpenCenteredWindow(40, 4, 0, tui::Color(tui::kDialogColor));
  tui::WriteCentered(2, tui::ByLanguage("Schreibe Adressliste. Bitte warten...", "Writing addresslis. Please wait..."),
                     tui::Color(tui::kDialogAccentColor));
  platform::TheConsole().Flush();
  core::LogAction("│ Schreibe ASCII Adressenliste"_cp);
  // Commit runs only after a successful Write; error holds the code of whichever step failed.
  bool ok = file.Write(DelimitedText(list, cfg.ASCIIFELDTRENNUNG, cfg.ASCIISATZTRENNUNG), &error) &&
            file.Commit(&error);
  tui::CloseWindow();
  // The old file stays whole; the user hears why the new one is not there.
  if (!ok) TextFileError(path, error);
}

}  // namespace

bool InListExport(const store::AddressRecord& r, uint32_t filter) {
  // Example: groups 3 and filter 2 give 2 > 0, so included. With filter 0 only kAllGroups would
  // include anything.
  return static_cast<int32_t>(store::GetGruppen(r) & filter) > 0 || filter == store::kAllGroups;
}

std::string DelimitedText(const store::AddressList& list, std::string_view fieldSep, std::string_view recordSep) {
  std::string out;
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    if (InListExport(r, list.GroupFilter)) AppendRecord(out, r, fieldSep, recordSep);
  }
  return out;
}

void WriteAddressList(const store::AddressList& list, bool toPrinter) {
  if (toPrinter) PrintAddressList(list);
  else WriteTextFile(list);
}

}  // namespace exports
