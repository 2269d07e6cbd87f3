/*
 * Runs the memo commands on an address list: they check the memo folder and the editor, hand the
 * memo file to the external program around a full screen teardown and redraw, and delete memo
 * files after a warning. Each command stores the checked folder back into the configuration. Each
 * sets DataModified whenever a stored memo name changes.
 */
#include "notes/memo_commands.h"

#include <string>
#include <string_view>

#include "core/config.h"
#include "core/log.h"
#include "notes/memo_errors.h"
#include "notes/memo_names.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/background.h"
#include "core/title_clock.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace notes {

using namespace platform::literals;

namespace {

// The warning window of both deletions; true for J.
bool AskDelete(std::string_view question) {
  tui::OpenWindow(15, 14, 65, 18, tui::Color(tui::kDialogColor), "[Warnung]");
  tui::WriteHotkeysCentered(2, question, tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  bool yes = tui::ReadYesNo(/*germanOnly=*/true);
  tui::CloseWindow();
  return yes;
}

bool IsAddress(const store::AddressList& list, int32_t index) {
  // Index 0 and indexes past AddressCount are rejected before Slots is indexed, and an empty slot
  // counts as no address.
  return index >= 1 && index <= list.AddressCount && list.Slots[size_t(index)] != nullptr;
}

void ShowCurrent(store::AddressList& list) {
  screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
}

}  // namespace

void EditMemo(store::AddressList& list) {
  if (!IsAddress(list, list.CurrentIndex)) return;
  core::Config& cfg = core::TheConfig();
  const std::string folder = CheckMemoDir(cfg.MEMO);
  if (folder.empty()) {
    ShowMemoFolderError(cfg.MEMO);
    return;
  }
  // The checked form, a full path ending in '/', replaces the configured value.
  cfg.MEMO = folder;
  const std::string editor = cfg.EDITOR;
  if (!platform::IsExecutableProgram(editor)) {
    ShowEditorError(editor);
    return;
  }

  store::AddressRecord& r = list.Slot(list.CurrentIndex);
  std::string name = r.MemoDatei.get();
  // A stored name that is no plain file name (from a data file written
  // elsewhere) is not followed out of the folder: the address gets a new memo.
  if (!IsPlainMemoName(name)) {
    name = NewMemoName(folder, r.Name.view());
    list.DataModified = true;
  }

  // The clock stops and every window closes before the editor takes the screen. Afterwards the
  // background, clock and key bar are drawn anew.
  core::StopClock();
  tui::CloseAllWindows();
  tui::RestoreCursor();
  tui::SetTextAttr(0x07);
  tui::ClrScr();
  const int status = platform::RunProgram({editor, folder + name});

  screen::DrawMainBackground();
  core::StartClock();
  screen::DrawKeyBar(screen::KeyBarMain);
  tui::HideCursor();
  // A nonzero exit status only shows the error; the memo name is still checked below.
  if (status != 0) ShowEditorExecError(editor);

  // Whether a file exists afterwards decides the stored name. If found, the name is kept; if
  // missing, it is cleared and the data is marked changed.
  if (platform::FileExists(folder + name)) {
    r.MemoDatei.assign_clean(name);
  } else {
    r.MemoDatei.assign_clean("");
    list.DataModified = true;
  }
  screen::DrawAddressWindow();
  ShowCurrent(list);
}

void DeleteMemo(store::AddressList& list, int32_t index) {
  if (!IsAddress(list, index) || list.Slot(index).MemoDatei.empty()) return;
  const std::string folder = CheckMemoDir(core::TheConfig().MEMO);
  store::AddressRecord& r = list.Slot(index);
  if (!AskDelete("Memofile wird gelöscht! [J^]a [N^]ein"_cp)) return;
  if (folder.empty()) return;
  core::TheConfig().MEMO = folder;

  const std::string name = r.MemoDatei.get();
  const std::string path = folder + name;
  // Only a plain name of a regular file is deleted, but the record's memo name is cleared either
  // way.
  if (IsPlainMemoName(name) && platform::IsRegularFile(path)) {
    platform::SetArchive(path);
    if (platform::DeleteFile(path))
      core::LogAction(std::string("│ Lösche Memo "_cp) + r.Name.get() + " " + r.Vorname.get());
  }
  r.MemoDatei.assign_clean("");
  list.DataModified = true;
  ShowCurrent(list);
}

void DeleteAllMemos(store::AddressList& list) {
  // DeleteMemo asks again for each address that has a memo, and that address is shown first.
  if (!AskDelete("Alle Memofiles werden gelöscht! [J^]a [N^]ein"_cp)) return;
  list.DataModified = true;
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    if (list.Slot(i).MemoDatei.empty()) continue;
    screen::ShowAddress(list, i, tui::Color(tui::kScreenColor));
    DeleteMemo(list, i);
  }
  // A memo kept by N leaves its address on screen; the current one belongs there.
  ShowCurrent(list);
}

}  // namespace notes
