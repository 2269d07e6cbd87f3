#include "app/main_loop.h"

#include "browse/browse_list.h"
#include "browse/duplicate_address.h"
#include "browse/global_search.h"
#include "browse/group_manager.h"
#include "browse/jump_mark_window.h"
#include "browse/program_info.h"
#include "calendar/birthday_reminder.h"
#include "calendar/calendar_view.h"
#include "calendar/reminder_days.h"
#include "core/backup_ui.h"
#include "core/config.h"
#include "core/data_file.h"
#include "core/quit.h"
#include "core/read_only.h"
#include "edit/address_commands.h"
#include "export/dbase_exports.h"
#include "export/address_file.h"
#include "export/export_menu.h"
#include "notes/call_remarks.h"
#include "notes/memo_commands.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "screen/key_bar.h"
#include "screen/key_help.h"
#include "screen/main_screen.h"
#include "screen/navigation.h"
#include "screen/own_address_jump.h"
#include "screen/screen_saver.h"
#include "screen/toggles.h"
#include "shell/shell_menu.h"
#include "store/address_list.h"
#include "tel/caller_id.h"
#include "tel/phone_number.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace app {

namespace {

uint8_t ScreenColor() { return tui::Color(tui::kScreenColor); }

std::string& SearchText() { return screen::QuickSearch().SearchText; }

void SaveNow(store::AddressList& list) {
  // Another copy owns the data file: writing it would destroy that copy's work.
  if (list.ReadOnlyMode) {
    core::ShowReadOnlyNotice(list);
    return;
  }
  if (!list.DataModified) return;
  if (core::WriteAddressFile(list, false)) list.DataModified = false;
}

// F3 and Ctrl-E: the export menu takes the place of the address window.
void ExportCommand(store::AddressList& list) {
  tui::CloseWindow();
  exports::ExportMenu(list);
  screen::DrawAddressWindow();
  screen::ShowAddress(list, list.CurrentIndex, ScreenColor());
}

}  // namespace

bool HandleExtendedKey(store::AddressList& list, uint8_t scan) {
  using namespace keys;
  switch (scan) {
    case kRight: case kDown: screen::MoveTo(list, screen::NextInSelection(list)); break;
    case kLeft: case kUp: screen::MoveTo(list, screen::PreviousInSelection(list)); break;
    case kHome: screen::MoveTo(list, screen::FirstInSelection(list)); break;
    case kEnd: screen::MoveTo(list, screen::LastInSelection(list)); break;
    case kPgDn: screen::NextInitial(list); break;
    case kPgUp: screen::PreviousInitial(list); break;
    case kIns: edit::InsertAddress(list); break;
    case kDel: case kF8: edit::DeleteAddress(list); break;
    case kAltE: edit::MarkOwn(list); break;
    case ShiftF(2): SaveNow(list); break;
    case kF3: ExportCommand(list); break;
    case kAltW: exports::WriteAddressToFile(list); break;
    case kAltJ: tel::JumpToLastCaller(list); break;
    case kAltX: case kF10:
      core::WaitForBackgroundWork();
      return true;
    case AltDigit(8): screen::ClearJumpMarksOfCurrent(list); break;
    case kF4:
      notes::EditMemo(list);
      screen::ShowAddress(list, list.CurrentIndex, ScreenColor());
      break;
    case kAltM: notes::DeleteMemo(list, list.CurrentIndex); break;
    case kF6: notes::OpenCallRemarks(list, false); break;
    case kF5: calendar::ShowCalendar(list); break;
    case kAltT: calendar::SetReminderDays(list); break;
    case ShiftF(6): notes::OpenCallRemarks(list, true); break;
    case kF1: screen::KeyHelp(); break;
    case kF2: browse::BrowseList(list); break;
    case kF7: case kAltS: browse::GlobalSearch(list); break;
    case kF9: browse::ProgramInformation(); break;
    case kAltQ: screen::ToggleSound(); break;
    case kAltG: browse::GroupManager(list); break;
    case kAltK: browse::DuplicateAddress(list); break;
    case AltDigit(9): browse::JumpMarkWindow(list); break;
    default:
      if (scan >= CtrlF(1) && scan <= CtrlF(9)) {
        screen::ToggleGroup(list, scan - CtrlF(1) + 1);
      } else if (scan >= AltDigit(1) && scan <= AltDigit(7)) {
        screen::JumpMark(list, scan - AltDigit(1) + 1);
      }
      break;
  }
  return false;
}

void HandleOrdinaryKey(store::AddressList& list, uint8_t key) {
  if (screen::IsSearchChar(key)) {
    screen::QuickSearchKey(list, key, false);
    return;
  }
  switch (key) {
    case keys::kEsc:
    case keys::kCtrlN:
      SearchText().clear();
      break;
    case keys::kBackspace:  // with Ctrl: Ctrl-H, the shell menu
      if (tui::CtrlHeld()) shell::ShellMenu(list);
      else screen::QuickSearchKey(list, key, true);
      break;
    case keys::kCtrlA:
      notes::DeleteAllMemos(list);
      break;
    case keys::kEnter:
      edit::EditCurrent(list);
      break;
    case keys::kCtrlE:  // as F3
      ExportCommand(list);
      break;
    case keys::kCtrlB:
      screen::ToggleSound();
      break;
    case '*':
      screen::GotoOwnAddress(list);
      break;
    case keys::kCtrlL:
      screen::ToggleLog();
      break;
    case keys::kTab:
      break;
    // Telephone numbers 1-3 and the shifted digits: nothing dials, so
    // looking at the number is all these keys do.
    case '1': case '2': case '3':
      (void)tel::TestTelephone(list, key - '0');
      break;
    case '!': case '"': case keys::kCtrlU:
      (void)tel::TestTelephone(list, key == '!' ? 1 : key == '"' ? 2 : 3);
      break;
    default:
      SearchText().clear();
      break;
  }
}

bool HandleKey(store::AddressList& list, uint8_t key) {
  key = tui::UpKey(key);
  if (key == keys::kExtended) {
    SearchText().clear();
    return HandleExtendedKey(list, tui::ReadKey());
  }
  HandleOrdinaryKey(list, key);
  return false;
}

namespace {

// What the idle main screen waits for besides a key. due tells when the duty
// falls due (platform::kNoDeadline: not while things stay as they are),
// counted from the end of the last key; run does it and returns true when
// that counts as activity, so that the idle time starts anew. After run the
// duty must not be due at once again.
struct IdleDuty {
  int64_t (*due)(int64_t idleSince);
  bool (*run)(store::AddressList& list);
};

int64_t SearchTimeoutDue(int64_t idleSince) {
  return SearchText().empty() ? platform::kNoDeadline : idleSince + screen::kSearchTimeoutMs + 1;
}

bool EndQuickSearch(store::AddressList& list) {
  SearchText().clear();
  screen::ShowNames(list, ScreenColor());
  return false;
}

int64_t ScreenSaverDue(int64_t idleSince) {
  const int seconds = core::TheConfig().SCREENSAVER;
  return seconds > 0 ? idleSince + int64_t(seconds) * 1000 + 1 : platform::kNoDeadline;
}

// The key that ends the screen saver only ends it.
bool RunScreenSaver(store::AddressList& list) {
  screen::ScreenSaver(list);
  tui::FlushKeys();
  return true;
}

// In the order they run when due at the same time.
constexpr IdleDuty kIdleDuties[] = {
    {ScreenSaverDue, RunScreenSaver},
    {SearchTimeoutDue, EndQuickSearch},
};

// Sleeps until a key is there. Backup notices come first; they need no
// deadline, because the backup thread wakes the wait when it ends.
void WaitForKeyDoingIdleDuties(store::AddressList& list) {
  int64_t idleSince = platform::NowMs();
  for (;;) {
    core::PollBackupNotices();
    exports::PollExportNotices();
    const int64_t now = platform::NowMs();
    int64_t deadline = platform::kNoDeadline;
    bool ran = false;
    for (const IdleDuty& duty : kIdleDuties) {
      const int64_t due = duty.due(idleSince);
      if (due == platform::kNoDeadline) continue;
      if (due <= now) {
        if (duty.run(list)) idleSince = platform::NowMs();
        ran = true;
        break;
      }
      if (deadline == platform::kNoDeadline || due < deadline) deadline = due;
    }
    if (ran) continue;
    if (platform::TheConsole().WaitForKey(deadline)) return;
  }
}

}  // namespace

void RunMainLoop(store::AddressList& list) {
  list.OwnAddressIndex = store::FindOwnAddress(list);
  list.CurrentIndex = 1;
  if (core::TheConfig().TAGE > 0) calendar::RemindBirthdays(list);
  SearchText().clear();
  screen::ShowAddress(list, list.CurrentIndex, ScreenColor());
  screen::DrawKeyBar(screen::KeyBarMain);
  if (list.OwnAddressIndex == 0) edit::RemindOwnAddress();
  const int numLock = core::TheConfig().NUMLOCK;
  if (numLock == 1) platform::TheConsole().SetNumLock(true);
  if (numLock == 0) platform::TheConsole().SetNumLock(false);

  for (;;) {
    if (SearchText().empty()) screen::ShowNames(list, ScreenColor());
    WaitForKeyDoingIdleDuties(list);
    const bool quit = HandleKey(list, tui::ReadKey());
    tui::FlushKeys();
    if (quit) return;
  }
}

}  // namespace app
