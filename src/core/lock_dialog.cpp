/*
 * Handles a copy that starts on a data file whose instance lock it cannot simply take.
 * TakeInstanceLock tries the lock, and otherwise runs LockDialog, a three-row menu driven by the
 * arrow keys. The choice either leaves, sets the list's ReadOnlyMode, or drops this copy's lock.
 * ReleaseLockAtExit ends the pairing: only a copy not in read-only mode releases at the end.
 */
#include "core/lock_dialog.h"

#include <array>
#include <string>

#include "core/paths.h"
#include "platform/cp850.h"
#include "platform/instance_lock.h"
#include "platform/key_codes.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

using namespace platform::literals;

namespace {

constexpr int kChoiceColumn = 3;
constexpr int kFirstChoiceRow = 5;

// The order matters: index 0, 1 and 2 are the Exit, ReadOnly and ReadWrite cases of LockDialog's
// switch, and row i is drawn at kFirstChoiceRow + i.
std::array<std::string_view, 3> Choices() {
  if (tui::English())
    return {"exit Pelk - I'll check it out", "start Pelk, but data cannot be changed (read noly mode)",
            "start Pelk on my own risk (read + write mode)"};
  return {"Pelk beenden - Ich schau lieber noch mal nach"_cp,
          "Pelk starten, es können aber keine Daten geändert werden (nur lesen)"_cp,
          "Pelk auf eigenes Risiko trotzdem starten (lesen+schreiben)"_cp};
}

// Repaints 73 columns from column 2 of each row: the selected row in dialog colour, the other two
// in screen colour.
void ShowSelection(int selected) {
  for (int i = 0; i < 3; ++i)
    tui::Recolor(2, kFirstChoiceRow + i, 73, tui::Color(i == selected ? tui::kDialogColor : tui::kScreenColor));
}

}  // namespace

LockChoice LockDialog(store::AddressList& list) {
  const uint8_t normal = tui::Color(tui::kScreenColor);
  const uint8_t label = tui::Color(tui::kLabelColor);
  tui::OpenCenteredWindow(76, 9, 0, normal, "[Semaphore detected]");
  tui::WriteCentered(2, ShortenPath(50, list.DataFileName), label);
  tui::WriteCentered(3,
                     tui::ByLanguage("wird höchst wahrscheinlich bereits in einem anderen Task verwendet!"_cp,
                                     "is used in an other task!"),
                     label);
  auto choices = Choices();
  for (int i = 0; i < 3; ++i) tui::WriteAt(kChoiceColumn, kFirstChoiceRow + i, choices[static_cast<size_t>(i)], normal);
  int selected = 0;
  ShowSelection(selected);
  tui::Beep();

  bool confirmed = false;
  for (;;) {
    // UpKey folds the key first. Enter confirms, Esc leaves unconfirmed, and any other plain key
    // is ignored.
    uint8_t key = tui::UpKey(tui::ReadKey());
    if (key == keys::kEnter) {
      confirmed = true;
      break;
    }
    if (key == keys::kEsc) break;
    if (key != keys::kExtended) continue;
    switch (tui::ReadKey()) {
      case keys::kDown: selected = (selected + 1) % 3; break;
      // Adding 2 modulo 3 steps up with wrap-around, e.g. 0 becomes 2. Down wraps from 2 to 0.
      case keys::kUp: selected = (selected + 2) % 3; break;
      case keys::kHome: selected = 0; break;
      case keys::kEnd: selected = 2; break;
      // An unknown extended key skips the repaint.
      default: continue;
    }
    ShowSelection(selected);
  }
  tui::CloseWindow();

  // Esc gives Exit whatever row is highlighted, and a confirmed row 0 also ends in Exit.
  if (!confirmed) return LockChoice::Exit;
  switch (selected) {
    case 1:
      list.ReadOnlyMode = true;
      return LockChoice::ReadOnly;
    case 2:
      list.ReadOnlyMode = false;
      platform::ReleaseInstanceLock();
      return LockChoice::ReadWrite;
    default:
      return LockChoice::Exit;
  }
}

bool TakeInstanceLock(store::AddressList& list) {
  // A false result from AcquireInstanceLock goes on without the dialog. Otherwise the dialog
  // decides, and only its Exit choice gives false.
  if (!platform::AcquireInstanceLock(list.DataFileName)) return true;
  return LockDialog(list) != LockChoice::Exit;
}

void ReleaseLockAtExit(const store::AddressList& list) {
  if (!list.ReadOnlyMode) platform::ReleaseInstanceLock();
}

}  // namespace core
