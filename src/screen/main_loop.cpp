/*
 * Runs the main address screen: it waits for keys, dispatches them and moves the current address
 * within the group selection. Most state is global in store: CurrentIndex (1-based, valid from 1
 * to AddressCount), GroupFilter, OwnAddressIndex and DataModified. Each command updates these and
 * then redraws through ShowAddress, ShowNames or DrawStatusMarks. The only local state is the
 * quick-search text in g_loop: letters extend it, while most other keys, any extended key and a
 * five-second idle gap clear it. Commands that change data refuse in read-only mode, and
 * membership changes are followed by recomputing group statistics before later moves use them.
 */
#include "screen/main_loop.h"

#include "app/config.h"
#include "app/log.h"
#include "app/quit.h"
#include "app/read_only.h"
#include "app/backup_ui.h"
#include "app/data_file.h"
#include "edit/address_form.h"
#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/terminal_console.h"
#include "screen/group_stats.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "store/deleted_file.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

namespace {

// Reached from outside through MainLoop(). Its SearchText is what ShowSearchHighlight paints and
// what the idle timeout checks.
MainLoopState g_loop;

// Characters typed beyond 40 are ignored rather than added to the search.
constexpr size_t kMaxSearch = 40;
// Idle time is measured from the last key. Once it is exceeded, an active quick search is dropped
// and its highlight painted over.
constexpr int kSearchTimeoutMs = 5000;

// With the all-groups bit set, every address is in the selection, so the neighbour searches can
// step by one without testing membership.
bool AllGroups() { return (store::GroupFilter & store::kGroupAllBit) != 0; }

uint8_t ScreenColor() { return tui::Color(tui::kScreenColor); }

void Show() { ShowAddress(store::CurrentIndex, ScreenColor()); }

// Moves to index when it differs from the current one and shows it.
void MoveTo(int index) {
  // Any index outside 1..AddressCount is ignored, so callers may pass a search result without
  // checking it. An unchanged index causes no redraw.
  if (index == store::CurrentIndex || index < 1 || index > store::AddressCount) return;
  store::CurrentIndex = index;
  Show();
}

// Receives keys that are already upper-cased, so only capitals are tested. Besides the
// punctuation, four further byte values count as name characters. Space is included too, so it
// extends the search and never reaches the switch in HandleOrdinaryKey.
bool IsSearchChar(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  switch (c) {
    case ' ': case '+': case '-': case '.': case ',': case '\'':
    case 0xE1: case 0x8E: case 0x99: case 0x9A:
      return true;
    default:
      return false;
  }
}

// The typed text over the name in the dialog colour.
void ShowSearchHighlight() {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return;
  const std::string& text = g_loop.SearchText;
  const size_t nameLen = store::Slot(i).Name.size();
  const uint8_t attr = tui::Color(tui::kDialogColor);
  // A search text longer than the stored name spills its remainder onto the first-name row at the
  // same column. For example, a 5-character text over a 3-character name writes 3 characters on
  // the name row and 2 on the row below.
  if (text.size() > nameLen) {
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 2, text.substr(0, nameLen), attr);
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 3, text.substr(nameLen), attr);
  } else {
    tui::WriteAbs(kAddrX1 + 9, kAddrY1 + 2, text, attr);
  }
}

// Backspace drops one character; any other key appends one, up to kMaxSearch. The whole text is
// then looked up as a name prefix. A hit makes that address current and paints the text over its
// name. A miss beeps (except for backspace) and empties the text, so after "M" is found and "MQ"
// is not, the next letter starts a new search on its own.
void QuickSearch(uint8_t key, bool backspace) {
  std::string& text = g_loop.SearchText;
  if (backspace) {
    if (!text.empty()) text.pop_back();
  } else if (text.size() < kMaxSearch) {
    text += static_cast<char>(key);
  }
  // An empty text, as after backspacing the last character, searches nothing and falls into the
  // clearing branch without a beep.
  const int found = text.empty() ? 0 : store::FindByPrefix(text);
  if (found > 0) {
    store::CurrentIndex = found;
    Show();
    ShowSearchHighlight();
  } else {
    if (!backspace) tui::Beep();
    text.clear();
  }
}

// Untitled dialog-colour box with centred lines and the key prompt; beeps
// and waits for a key.
void NoticeBox(int x1, int y1, int x2, int y2, std::initializer_list<std::string_view> lines,
                int promptRow) {
  // Lines start at inside row 2, one per row, so promptRow must lie below the last one. Callers
  // pass 4 after one line, 5 after two and 6 after three.
  tui::OpenWindow(x1, y1, x2, y2, tui::Color(tui::kDialogColor));
  int row = 2;
  for (std::string_view line : lines) tui::WriteCentered(row++, line, tui::Color(tui::kDialogColor));
  tui::WriteCentered(promptRow, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

void ToggleGroup(int g) {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return;
  store::AddressRecord& r = store::Slot(i);
  // g is 1-based: Ctrl-F1 gives g = 1 and flips bit 0, so pressing the same key twice restores the
  // membership. Only group g's statistics can change, so only that group is recomputed.
  store::SetGruppen(r, store::GetGruppen(r) ^ (1u << (g - 1)));
  ComputeGroupStats(g);
  DrawStatusMarks();
  store::DataModified = true;
}

// When mark n points at another address, this jumps there. Afterwards, if the address now current
// carries no mark, it takes mark n and the record is marked modified. So Alt-n on an unused mark
// sets it on the current address, and on an address that already carries a mark nothing is
// rewritten. JumpMarks is indexed by n directly.
void JumpMark(int n) {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return;
  const int target = store::JumpMarks[static_cast<size_t>(n)];
  if (target != 0 && target != store::CurrentIndex) MoveTo(target);
  store::AddressRecord& r = store::Slot(store::CurrentIndex);
  if (store::JumpMarkOf(r) == 0) {
    store::JumpMarks[static_cast<size_t>(n)] = store::CurrentIndex;
    store::SetJumpMark(r, n);
    store::DataModified = true;
    DrawStatusMarks();
  }
}

// All seven slots are scanned. Each one pointing at the current index is emptied and the record's
// mark is reset. The marks are redrawn even when no slot matched.
void ClearJumpMarksOfCurrent() {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return;
  for (int n = 1; n <= 7; ++n) {
    if (store::JumpMarks[static_cast<size_t>(n)] == i) {
      store::JumpMarks[static_cast<size_t>(n)] = 0;
      store::SetJumpMark(store::Slot(i), 0);
      store::DataModified = true;
    }
  }
  DrawStatusMarks();
}

// MarkOwnAddress reports whether anything changed. Only then is the own index looked up again,
// because the counter's '*' in DrawStatusMarks compares against OwnAddressIndex.
void MarkOwn() {
  if (store::CurrentIndex < 1 || store::CurrentIndex > store::AddressCount) return;
  if (edit::MarkOwnAddress()) {
    store::OwnAddressIndex = store::FindOwnAddress();
    Show();
    store::DataModified = true;
  }
}

void SaveNow() {
  // Another copy owns the data file: writing it would destroy that copy's work.
  if (store::ReadOnlyMode) {
    app::ShowReadOnlyNotice();
    return;
  }
  // Nothing is written when no change is pending.
  if (!store::DataModified) return;
  // The modified flag clears only after a successful write, so a failed save leaves the changes
  // pending for the next attempt.
  if (app::WriteAddressFile(false)) store::DataModified = false;
}

// F3 and Ctrl-E: the export menu takes the place of the address window.
void ExportCommand() {
  tui::CloseWindow();
  DrawAddressWindow();
  Show();
}

void EditCurrent() {
  if (store::ReadOnlyMode) {
    app::ShowReadOnlyNotice();
    return;
  }
  if (store::CurrentIndex < 1 || store::CurrentIndex > store::AddressCount) return;
  edit::EditAddress();
  // Editing can change group membership, so all statistics are recomputed. The search text is
  // dropped because the name it matched may have changed.
  ComputeAllGroupStats();
  g_loop.SearchText.clear();
  Show();
  DrawKeyBar(KeyBarMain);
}

}  // namespace

MainLoopState& MainLoop() { return g_loop; }

// Returns the current index when there is nothing further, which MoveTo then ignores. Without the
// all-groups bit it scans forward with InSelection. For example, from 10 with the next selected
// address at 14 it returns 14; from the last selected address it returns that address again.
int NextInSelection() {
  const int cur = store::CurrentIndex;
  if (cur >= store::AddressCount) return cur;
  if (AllGroups()) return cur + 1;
  for (int i = cur + 1; i <= store::AddressCount; ++i)
    if (InSelection(i)) return i;
  return cur;
}

// Mirror of NextInSelection: it scans backwards and stops at index 1.
int PreviousInSelection() {
  const int cur = store::CurrentIndex;
  if (cur <= 1) return cur;
  if (AllGroups()) return cur - 1;
  for (int i = cur - 1; i >= 1; --i)
    if (InSelection(i)) return i;
  return cur;
}

// Falls back to the current index when no address is in the selection.
int FirstInSelection() {
  if (AllGroups()) return 1;
  for (int i = 1; i <= store::AddressCount; ++i)
    if (InSelection(i)) return i;
  return store::CurrentIndex;
}

// Uses the precomputed last member of each selected group (filter bits 0 to 9 for groups 1 to 10)
// instead of scanning, and the largest one wins. With groups 2 and 5 selected and their last
// members at 40 and 73, End moves to 73. This relies on GroupStats being recomputed after every
// membership change. When no selected group has a member, 1 is returned.
int LastInSelection() {
  int last = 0;
  for (int g = 1; g <= 10; ++g)
    if ((store::GroupFilter & (1u << (g - 1))) != 0 && GroupStats[static_cast<size_t>(g)].last > last)
      last = GroupStats[static_cast<size_t>(g)].last;
  return last == 0 ? 1 : last;
}

namespace {
// Returns -1 when there is no valid current address and 0 for an empty name. Otherwise it returns
// the first byte, with only ASCII lower case folded to upper, so it matches the capitals that PgUp
// and PgDn look for.
int FirstCharOfCurrent() {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return -1;
  std::string_view name = store::Slot(i).Name.view();
  int c = name.empty() ? 0 : static_cast<uint8_t>(name[0]);
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return c;
}
}  // namespace

// Names starting below 'A' search from 'A' on, and from 'Z' nothing is tried. The loop tries each
// following code while no address is found and the code is at most 'Z', so an initial above 'Z'
// tries only the next code once. The 0xFF bound keeps the cast to uint8_t from wrapping.
void NextInitial() {
  int c = FirstCharOfCurrent();
  if (c < 0 || c == 'Z') return;
  if (c < 'A') c = 'A' - 1;
  int found = 0;
  do {
    ++c;
    if (c > 0xFF) break;
    found = store::FindByInitial(static_cast<uint8_t>(c));
  } while (found == 0 && c <= 'Z');
  if (found > 0) MoveTo(found);
}

// Searches downward one code at a time, with no letter limit, until an initial has an address or
// the code drops below 0x20. From 'A' it does nothing.
void PreviousInitial() {
  int c = FirstCharOfCurrent();
  if (c < 0 || c == 'A') return;
  int found = 0;
  for (;;) {
    --c;
    if (c < 0x20) break;
    found = store::FindByInitial(static_cast<uint8_t>(c));
    if (found > 0) break;
  }
  if (found > 0) MoveTo(found);
}

bool AskDeleteAddress() {
  const int i = store::CurrentIndex;
  if (i < 1 || i > store::AddressCount) return false;
  const std::string name = store::Slot(i).Name.get();
  const int n = static_cast<int>(name.size());
  const int rows = tui::ScreenRows();
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  // The box widens with the name. For an 11-character name it spans columns 15 to 61, with the odd
  // length adding its extra column on the right.
  tui::OpenWindow(20 - n / 2, rows - 9, 55 + n / 2 + (n % 2), rows - 3, dialog);
  const bool english = tui::English();
  std::string_view before = english ? "Really delete "_cp : "Soll "_cp;
  std::string_view after = english ? "?"_cp : " wirklich gelöscht werden?"_cp;
  tui::WriteAt(2, 2, before, dialog);
  // The name follows the lead-in text directly, in the accent colour, and the closing text follows
  // the name.
  tui::WriteAt(2 + static_cast<int>(before.size()), 2, name, accent);
  tui::WriteAt(2 + static_cast<int>(before.size() + name.size()), 2, after, dialog);
  tui::WriteHotkeysCentered(4, english ? "[Y^]es [N^]o"_cp : "[J^]a [N^]ein"_cp, accent);
  tui::Beep();
  bool yes = false;
  for (;;) {
    uint8_t key = tui::ReadKey();
    // A zero byte starts an extended key. Its second byte is read: Del answers yes, and any other
    // extended key is ignored.
    if (key == 0) {
      if (tui::ReadKey() == 0x53) {  // Del
        yes = true;
        break;
      }
      continue;
    }
    key = tui::UpKey(key);
    // Esc and N answer no in both languages.
    if (key == 0x1B || key == 'N') break;
    if (key == 'J' || key == 'Y') {
      // J and Y both end the question, but only the letter of the current language answers yes, so
      // in English J is a no. Any other key keeps waiting.
      yes = english ? key == 'Y' : key == 'J';
      break;
    }
  }
  tui::CloseWindow();
  return yes;
}

void RemindOwnAddress() {
  if (tui::English())
    NoticeBox(12, 9, 68, 16,
               {"Still no address marked as your own address."_cp, "Please use Alt-E to mark your address."_cp}, 5);
  else
    NoticeBox(12, 9, 68, 16,
               {"Noch immer keine Adresse als eigene Adresse"_cp,
                "markiert. Bitte mit Alt-E Deine Adresse markieren."_cp},
               5);
}

void InsertAddress() {
  if (store::ReadOnlyMode) {
    app::ShowReadOnlyNotice();
    return;
  }
  // The space check covers the whole file after one more record; with 200 addresses it asks for
  // 201 record sizes. An unknown free-space figure counts as not enough, and the free bytes must
  // strictly exceed the need.
  const uint64_t needed = (static_cast<uint64_t>(store::AddressCount) + 1) * store::kRecordSize;
  const auto free = platform::FreeBytes(store::DataFileName);
  const bool spaceOk = free.has_value() && *free > needed;
  if (store::AddressCount + 1 <= store::MaxAddresses && spaceOk) {
    // A new address can be the own one and can belong to groups, so both are refreshed before it
    // is shown.
    edit::NewAddress();
    store::OwnAddressIndex = store::FindOwnAddress();
    ComputeAllGroupStats();
    Show();
    DrawKeyBar(KeyBarMain);
    return;
  }
  // When both limits fail, the disk-space message is the one shown.
  std::string_view text = !spaceOk ? tui::ByLanguage("Nicht mehr genügend Disk - Speicher!"_cp,
                                                     "Not enought disk - space!"_cp)
                                   : tui::ByLanguage("Keine weiteren Einträge möglich!"_cp,
                                                     "No more entries possible!"_cp);
  NoticeBox(20, 10, 60, 16, {text}, 4);
}

void DeleteAddress() {
  if (store::ReadOnlyMode) {
    app::ShowReadOnlyNotice();
    return;
  }
  // The list must keep at least one address. With one or none left, the question is never asked.
  if (store::AddressCount <= 1) {
    if (tui::English())
      NoticeBox(12, 9, 68, 17,
                 {"If you delete the last address in your address"_cp,
                  "manager, this program will be useless, so let's"_cp, "keep the last one, ok?"_cp},
                 6);
    else
      NoticeBox(12, 9, 68, 17,
                 {"Wenn Du diese Adresse auch noch löschst, scheint"_cp,
                  "die Adressen Verwaltung ziemlich sinnlos zu sein,"_cp,
                  "also lassen wir die letzte Adresse stehen, OK?"_cp},
                 6);
    return;
  }
  if (!AskDeleteAddress()) return;

  // The deletion itself: log, keep a copy, take it out of the list. (Its
  // memo file is deleted with it once memo files exist.)
  const store::AddressRecord& r = store::Slot(store::CurrentIndex);
  // The log line and the kept copy both read r, which refers into the list, so they must run
  // before RemoveCurrentAddress takes the record out.
  store::DataModified = true;
  app::LogAction(std::string("│ Loesche "_cp) + r.Name.get() + " " + r.Vorname.get());
  // KEEPDELADR in the configuration decides whether a copy goes to the deleted-address store.
  if (app::TheConfig().KEEPDELADR) store::KeepDeletedAddress(r);
  store::RemoveCurrentAddress();

  // Every group's members moved by one, not only the selected ones.
  ComputeAllGroupStats();
  // When SelectionEmpty reports that no selected group has a member left, the filter falls back to
  // all groups at index 1 and the user is told.
  if (SelectionEmpty()) {
    store::GroupFilter = store::kAllGroups;
    store::CurrentIndex = 1;
    GroupsEmptiedNotice();
  }
  store::OwnAddressIndex = store::FindOwnAddress();
  // The current index then steps back: by one with all groups, otherwise to the nearest earlier
  // address in the selection. It can reach 0.
  if (AllGroups()) {
    --store::CurrentIndex;
  } else {
    do {
      --store::CurrentIndex;
    } while (store::CurrentIndex > 0 && !InSelection(store::CurrentIndex));
  }
  // The index is clamped to the shortened list.
  if (store::CurrentIndex > store::AddressCount) store::CurrentIndex = store::AddressCount;
  if (store::CurrentIndex <= 0) {
    // Setting 1 first gives FirstInSelection a valid fallback, because it returns the current
    // index when no address is selected.
    store::CurrentIndex = 1;
    store::CurrentIndex = FirstInSelection();
  }
  Show();
}

// Keys arrive as scan codes. Only Alt-X and F10 return true, after app::WaitForBackgroundWork
// returns. The ranges map linearly: scan 0x60 is Ctrl-F3 and toggles group 3, and 0x7A is Alt-3
// and uses jump mark 3. Other codes have no effect.
bool HandleExtendedKey(uint8_t scan) {
  switch (scan) {
    case 0x4D: case 0x50: MoveTo(NextInSelection()); break;      // Right, Down
    case 0x4B: case 0x48: MoveTo(PreviousInSelection()); break;  // Left, Up
    case 0x47: MoveTo(FirstInSelection()); break;                 // Home
    case 0x4F: MoveTo(LastInSelection()); break;                  // End
    case 0x51: NextInitial(); break;                              // PgDn
    case 0x49: PreviousInitial(); break;                          // PgUp
    case 0x52: InsertAddress(); break;                            // Ins
    case 0x53: case 0x42: DeleteAddress(); break;                 // Del, F8
    case 0x12: MarkOwn(); break;                                  // Alt-E
    case 0x55: SaveNow(); break;                                  // Shift-F2
    case 0x3D: ExportCommand(); break;                            // F3
    case 0x2D: case 0x44:                                         // Alt-X, F10
      app::WaitForBackgroundWork();
      return true;
    case 0x7F: ClearJumpMarksOfCurrent(); break;                  // Alt-8
    default:
      if (scan >= 0x5E && scan <= 0x66) {  // Ctrl-F1 .. Ctrl-F9
        ToggleGroup(scan - 0x5E + 1);
      } else if (scan >= 0x78 && scan <= 0x7E) {  // Alt-1 .. Alt-7
        JumpMark(scan - 0x78 + 1);
      }
      // F1 help, F2 browse list, F4 memo, F5 calendar, F6/Shift-F6 call
      // remarks, F7/Alt-S search, F9 information, Alt-Q sound, Alt-W address
      // file, Alt-M memo delete, Alt-T birthdays, Alt-J last caller, Alt-G
      // groups, Alt-K copy, Alt-9 marks: their features are not built yet.
      break;
  }
  return false;
}

// Search characters go to QuickSearch before the switch. The keys listed together with the
// telephone digits do nothing here and leave the search text as it is; any unlisted key clears it.
void HandleOrdinaryKey(uint8_t key) {
  std::string& search = g_loop.SearchText;
  if (IsSearchChar(key)) {
    QuickSearch(key, false);
    return;
  }
  switch (key) {
    case 0x1B:  // Esc
    case 0x0E:  // Ctrl-N
      search.clear();
      break;
    case 0x08:  // Backspace; Ctrl-H opens the shell menu (not built yet)
      // With Ctrl held this is Ctrl-H and is ignored here; without Ctrl it shortens the quick
      // search.
      if (!tui::CtrlHeld()) QuickSearch(key, true);
      break;
    case 0x0D:  // Enter
      EditCurrent();
      break;
    case 0x05:  // Ctrl-E: as F3
      ExportCommand();
      break;
    case 0x01:  // Ctrl-A: delete all memo files
    case 0x02:  // Ctrl-B: sound toggle
    case '*':   // own address
    case 0x09:  // Tab
    case 0x0C:  // Ctrl-L: log toggle
    case '1': case '2': case '3':   // telephone numbers
    case '!': case '"': case 0x15:  // the same, shifted digits
      break;
    default:
      search.clear();
      break;
  }
}

// Starts at the first address and shows the reminder when no own address is marked. NUMLOCK 1
// switches Num Lock on, 0 switches it off, and any other value leaves it unchanged.
void RunMainLoop() {
  store::OwnAddressIndex = store::FindOwnAddress();
  store::CurrentIndex = 1;
  // The birthday reminder (TAGE > 0) joins here once it exists.
  g_loop.SearchText.clear();
  Show();
  DrawKeyBar(KeyBarMain);
  if (store::OwnAddressIndex == 0) RemindOwnAddress();
  const int numLock = app::TheConfig().NUMLOCK;
  if (numLock == 1) platform::SetNumLock(true);
  if (numLock == 0) platform::SetNumLock(false);

  for (;;) {
    // While a search is active, its highlight stays. Otherwise the names are repainted in the
    // screen colour every cycle, which also removes an old highlight.
    if (g_loop.SearchText.empty()) ShowNames(ScreenColor());
    // The idle clock restarts after every key, so the timeout counts from the last key press.
    int64_t idleStart = platform::NowMs();
    while (!tui::KeyPressed()) {
      app::PollBackupNotices();
      // The screen saver (SCREENSAVER seconds) joins here once it exists.
      if (platform::NowMs() - idleStart > kSearchTimeoutMs && !g_loop.SearchText.empty()) {
        g_loop.SearchText.clear();
        ShowNames(ScreenColor());
      }
      // Between key checks the loop polls backup notices and sleeps 2 ms each round.
      platform::SleepMs(2);
    }
    // The key is upper-cased before dispatch, so letter commands and the quick search only ever
    // see capitals. A 0 marks an extended key, whose scan code is read next.
    const uint8_t key = tui::UpKey(tui::ReadKey());
    bool quit = false;
    if (key == 0) {
      g_loop.SearchText.clear();
      quit = HandleExtendedKey(tui::ReadKey());
    } else {
      HandleOrdinaryKey(key);
    }
    // Pending keys are discarded after every command, so keys typed during a slow command do not
    // run later.
    tui::FlushKeys();
    // Quit is checked after the flush, so the keyboard buffer is empty when control returns.
    if (quit) return;
  }
}

}  // namespace screen
