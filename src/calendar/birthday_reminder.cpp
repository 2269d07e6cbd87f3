/*
 * Walks the address list once. For each record whose birthday falls within the configured number
 * of days, it draws that address with a small reminder window over it and waits for a key before
 * going on.
 */
#include "calendar/birthday_reminder.h"

#include "calendar/date_birthday.h"
#include "core/config.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace calendar {

// 0 gives the "today" text, 1 the "tomorrow" text and 5 "Geburtstag in 5 Tagen".
std::string ReminderText(int distance) {
  if (distance == 0) return "Heute gibt`s was zu feiern";
  if (distance == 1) return "Nicht vergessen! Morgen ist`s soweit";
  return "Geburtstag in " + std::to_string(distance) + " Tagen";
}

void RemindBirthdays(store::AddressList& list) {
  const platform::LocalTime today = platform::Now();
  const int days = core::TheConfig().TAGE;
  const uint8_t screenAttr = tui::Color(tui::kScreenColor);
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  const int rows = tui::ScreenRows();
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const auto dayMonth = dates::BirthdayDayMonth(list.Slot(i).Geboren.view());
    if (!dayMonth) continue;
    const auto distance = dates::BirthdayDistance(today.year, today.month, today.day, *dayMonth);
    if (!distance || *distance > days) continue;

    screen::ShowAddress(list, i, screenAttr);
    // The window keeps the same distance from the bottom at any screen height: rows - 6 to rows -
    // 3.
    tui::OpenWindow(14, rows - 6, 66, rows - 3, dialog);
    tui::WriteCentered(1, ReminderText(*distance), accent);
    tui::WriteCentered(2, "Esc = Abbruch, weiter mit `ner Taste", dialog);
    uint8_t key;
    if (*distance == 0) {
      key = tui::WaitKey();
    } else {
      tui::Beep();
      tui::FlushKeys();
      key = tui::ReadKey();
      if (key == keys::kExtended) tui::ReadKey();
    }
    tui::CloseWindow();
    if (key == keys::kEsc) return;
  }
}

}  // namespace calendar
