/*
 * Lets the user set TAGE, the reminder's look-ahead in days, in a dialog. SetReminderDays shows
 * the current value in words via ReminderDaysText, reads a new value with the field editor and
 * checks it with ParseReminderDays, asking again after refused text. A new value is written into
 * the configuration and the birthday reminder runs at once. Both ways out redraw the current
 * address and the main key bar.
 */
#include "calendar/reminder_days.h"

#include "calendar/birthday_reminder.h"
#include "core/config.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "screen/key_bar.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace calendar {

namespace {
constexpr int kFieldColumn = 41, kFieldRow = 4, kFieldWidth = 3;
// Upper limit of a parsed value.
constexpr int kMaxDays = 255;

void ShowCurrentAndMainBar(store::AddressList& list) {
  screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
  screen::DrawKeyBar(screen::KeyBarMain);
}
}  // namespace

std::string ReminderDaysText(int days) {
  if (days == 0) return "keinen Tag";
  if (days == 1) return "einen Tag";
  return std::to_string(days) + " Tage";
}

// Leading spaces are skipped; any other non-digit, trailing spaces included, makes the text no
// number.
std::optional<int> ParseReminderDays(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // For "300", n becomes 3, 30 and then 300, which is limited to 255. For "12345", adding stops at
  // 1234 and the last digit is skipped, also giving 255.
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Anything past the limit is the limit; stop counting before it overflows.
    if (n <= kMaxDays) n = n * 10 + (c - '0');
  }
  // A minus sign gives 0 for any digits, "-5" as well as "-0"; a sign alone is no number.
  if (negative) return 0;
  return n > kMaxDays ? kMaxDays : n;
}

void SetReminderDays(store::AddressList& list) {
  // A reference, so the value set below goes straight into the configuration.
  int& days = core::TheConfig().TAGE;
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  const uint8_t edit = tui::Color(tui::kEditColor);

  screen::DrawKeyBar(screen::KeyBarDays);
  tui::OpenWindow(12, 9, 68, 15, dialog, "[Geburtstags Erinnerung]");
  // German in both languages.
  const std::string lead = "Erinnerung erfolgt ";
  const std::string value = ReminderDaysText(days);
  tui::WriteAt(4, 2, lead, dialog);
  tui::WriteAt(4 + int(lead.size()), 2, value, accent);
  tui::WriteAt(4 + int(lead.size() + value.size()), 2, " im Vorraus (TAGE=" + std::to_string(days) + ")", dialog);

  for (;;) {
    tui::WriteAt(4, kFieldRow, "Bitte neuen Wert für TAGE eingeben : "_cp, accent);
    tui::WriteAt(kFieldColumn, kFieldRow, std::string(kFieldWidth, ' '), edit);
    // The field is blanked to its three characters before the current value is written into it.
    tui::WriteAt(kFieldColumn, kFieldRow, std::to_string(days), edit);
    const tui::FieldResult r = tui::EditField(kFieldColumn, kFieldRow, kFieldWidth, edit, false);
    tui::HideCursor();
    // Esc leaves TAGE as it was and skips the reminder.
    if (r.exit == tui::ExitEscape) {
      tui::CloseWindow();
      ShowCurrentAndMainBar(list);
      return;
    }
    if (const std::optional<int> n = ParseReminderDays(r.text)) {
      days = *n;
      break;
    }
    // Whatever the sound setting: the typed text was refused.
    platform::TheConsole().Beep();
  }
  tui::CloseWindow();
  // Runs after the window is closed, with the new TAGE.
  RemindBirthdays(list);
  ShowCurrentAndMainBar(list);
}

}  // namespace calendar
