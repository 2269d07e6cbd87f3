// The menu entry of the LaTeX letter.
#include "core/config.h"
#include "export/format_exports.h"
#include "export/latex_letter.h"
#include "export/phonebook_dialogs.h"
#include "platform/files.h"
#include "screen/own_address_jump.h"
#include "tui/dialogs.h"

namespace exports {

void WriteLatexLetter(store::AddressList& list) {
  const int32_t current = list.CurrentIndex;
  if (current < 1 || current > list.AddressCount) return;
  const int32_t own = list.OwnAddressIndex;
  // Without an own address there is no sender (slot 0 is the file's header).
  if (own < 1 || own > list.AddressCount) {
    screen::NoOwnAddressError();
    return;
  }
  const std::string dir = core::TheConfig().EXPORTPFAD;
  const std::string path = dir + LatexFileName(list.Slot(current), platform::IsFatFileSystem(dir));
  WriteExportFile(path, LatexLetter(list.Slot(own), list.Slot(current)),
                  tui::ByLanguage("Kann LaTeX Datei nicht schreiben!", "Cannot write LaTeX file!"), path);
}

}  // namespace exports
