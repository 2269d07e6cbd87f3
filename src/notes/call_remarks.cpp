#include "notes/call_remarks.h"

#include <optional>
#include <vector>

#include "core/paths.h"
#include "notes/call_remark_file.h"
#include "notes/remark_dialog.h"
#include "notes/remark_list.h"
#include "platform/cp850.h"
#include "platform/runtime_error.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace notes {

using namespace platform::literals;

namespace {

// A remark file that cannot be written ends the program through the runtime
// error report, like every other write failure: the user's remark must not
// vanish without a word.
void Write(const std::string& path, const std::vector<CallRemark>& remarks) {
  int error = 0;
  if (!WriteCallRemarks(path, remarks, &error)) throw platform::RuntimeError(error, "write " + path);
}

}  // namespace

void ShowRemarkReadError(const std::string& path) {
  const std::string shown = core::ShortenPath(38, path);
  if (tui::English())
    tui::MessageBox("[Read error]",
                    {"Error reading: " + shown, "", "Maybe this file has no gNotiz data format", "or the file is corrupted!"},
                    true, 7, 8, 73, 17);
  else
    tui::MessageBox("[Lese Fehler]",
                    {"Fehler beim Lesen aus: " + shown, "", "Wahrscheinlich hat die Datei kein gNotiz",
                     "Daten Format, oder die Datei ist defekt!"},
                    true, 7, 8, 73, 17);
}

void OpenCallRemarks(store::AddressList& list, bool newRemark) {
  const std::string path = CallRemarkFileName();
  std::vector<CallRemark> remarks;
  const RemarkFileRead read = ReadCallRemarks(path, remarks);
  if (read.status == RemarkFileStatus::ReadError) {
    ShowRemarkReadError(path);
    return;
  }
  if (read.status == RemarkFileStatus::CannotCreate) return;

  bool dialog = newRemark;
  if (!newRemark) {
    const RemarkListOutcome listed = RunRemarkList(remarks);
    if (listed.end == RemarkListEnd::NewRemark) dialog = true;
    else if (listed.changed) Write(path, remarks);
  }
  if (dialog) {
    // Marks toggled in the list before Ins are saved only with the new remark.
    if (std::optional<CallRemark> remark = NewRemarkDialog(list)) {
      AddCallRemark(remarks, *remark);
      Write(path, remarks);
    }
  }
  screen::DrawKeyBar(screen::KeyBarMain);
  if (list.CurrentIndex >= 1 && list.CurrentIndex <= list.AddressCount)
    screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
}

}  // namespace notes
