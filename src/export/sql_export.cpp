// The menu entry of the SQL script.
#include "core/config.h"
#include "export/format_exports.h"
#include "export/phonebook_dialogs.h"
#include "export/sql_script.h"
#include "tui/dialogs.h"

namespace exports {

// WriteExportFile gets the whole script, the failure text and the path; the success notice appears
// only when it returns true.
void ExportSql(store::AddressList& list) {
  const std::string path = core::TheConfig().EXPORTPFAD + "Pelk.SQL";
  if (WriteExportFile(path, SqlScript(list),
                      tui::ByLanguage("Kann MySQL nicht schreiben!", "Cannot write MySQL data file!"), path))
    ShowWellDone(tui::ByLanguage("Pelk.SQL geschrieben.", "Pelk.SQL written."));
}

}  // namespace exports
