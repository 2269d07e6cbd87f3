// Any keys into the calendar, the Alt-T dialog and the birthday reminder:
// byte 0 picks the command, the language and the sound, byte 1 the state and
// TAGE, bytes 2-3 today's date (also outside 1900..2078), bytes 4-13 the
// birthday text of one address, the rest are the keys (at most 200). Whatever
// they are, the command ends, its clock thread has stopped and blanked its
// text, only the address window is left open, the current address is the one
// before and TAGE lies within 0..255.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "calendar/birthday_reminder.h"
#include "calendar/calendar_clock.h"
#include "calendar/calendar_view.h"
#include "calendar/reminder_days.h"
#include "core/config.h"
#include "pelk_fuzz_setup.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/virtual_console.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace {

// The list the commands work on, kept from run to run.
store::AddressList& List() {
  static store::AddressList list;
  return list;
}

// Frees the few slots these runs use (a full reset would walk all 10000).
void Clear() {
  store::AddressList& list = List();
  for (size_t i = 0; i < 8; ++i) list.Slots[i].reset();
  list.AddressCount = 0;
  list.CurrentIndex = 0;
}

void Fill(const std::string& geboren, const platform::LocalTime& today) {
  store::AddressList& list = List();
  Clear();
  list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  char todayText[40], tomorrowText[40];
  std::snprintf(todayText, sizeof todayText, "%02d.%02d.1970", today.day, today.month);
  std::snprintf(tomorrowText, sizeof tomorrowText, "%02d.%02d.1970", today.day + 1, today.month);
  const std::string births[] = {todayText, geboren, tomorrowText, "29.02.1980"};
  int i = 0;
  for (const std::string& b : births) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean("Name" + std::to_string(i));
    r->Geboren.assign_clean(b);
    list.Slots[static_cast<size_t>(++i)] = std::move(r);
  }
  list.AddressCount = i;
  list.CurrentIndex = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  fuzzsetup::PreparePelk();
  platform::VirtualConsole* con = fuzzsetup::FreshScreen();

  const uint8_t mode = data[0];
  tui::SetLanguage(mode & 1 ? tui::Language::English : tui::Language::German);
  const int command = (mode >> 1) & 3;
  tui::SetSoundOn(mode & 8);
  core::TheConfig().BUNDESLAND = data[1] % 18;  // 0 and 17 are no state
  core::TheConfig().TAGE = data[1];
  platform::LocalTime today;
  today.year = 1890 + data[2] % 200;
  today.month = 1 + data[3] % 12;
  today.day = 1 + (data[3] / 12) % 28;
  platform::TheFakeClock()->SetLocal(today);
  Fill(std::string(reinterpret_cast<const char*>(data + 4), 10), today);
  screen::DrawAddressWindow();
  screen::ShowAddress(List(), List().CurrentIndex, tui::Color(tui::kScreenColor));

  const size_t n = size > 214 ? 214 : size;
  for (size_t i = 14; i < n; ++i) {
    con->Key(data[i]);
    if (data[i] != keys::kExtended) con->Pause(1);  // the scan code of an extended key follows at once
  }
  // Esc ends the calendar, the dialog and the reminder, and any key a window.
  for (int i = 0; i < 8; ++i) {
    con->Key(keys::kEsc);
    con->Pause(1);
  }
  try {
    switch (command) {
      case 0: case 3: calendar::ShowCalendar(List()); break;
      case 1: calendar::SetReminderDays(List()); break;
      case 2: calendar::RemindBirthdays(List()); break;
    }
  } catch (const platform::ScriptExhausted&) {
    std::abort();  // the command never ended
  }
  if (calendar::CalendarClockRunning()) std::abort();
  if (con->Text(calendar::kStardateColumn, 1, calendar::kStardateWidth) != std::string(12, ' ')) std::abort();
  if (tui::WindowDepth() != 1) std::abort();
  if (List().CurrentIndex != 2 || List().AddressCount != 4) std::abort();
  if (core::TheConfig().TAGE < 0 || core::TheConfig().TAGE > 255) std::abort();
  tui::CloseAllWindows();
  Clear();
  return 0;
}
