/*
 * Matches the stored call announcement against the address list and moves the display to the
 * match. FindLastCaller takes the text before "calling" and first compares it with the digits of
 * each address's three numbers. If no number matches, it tries the last word of that text as a
 * name prefix within the group filter. JumpToLastCaller turns the result into a redraw of the main
 * screen or a timed notice window. The announcement is kept in g_lastCaller, cut by SetLastCaller.
 */
#include "tel/caller_id.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tel/phone_number.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tel {

namespace {

constexpr size_t kMaxNameText = 80;

std::string g_lastCaller;

// Every byte up to and including the blank counts, so tabs, CR and LF are trimmed too.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

// The caller text must equal the digits exactly. "0301234" matches a stored "030/1234", but caller
// text containing a blank never matches. The lowest matching index in 1..AddressCount wins, and 0
// means none.
int32_t FindByNumber(const store::AddressList& list, std::string_view caller) {
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    for (std::string_view number : {r.Telefon1.view(), r.Telefon2.view(), r.Telefon3.view()})
      if (CallerDigits(number) == caller) return i;
  }
  return 0;
}

// The first address of the group selection whose Name followed by Vorname
// begins with word, letter case ignored as the list compares names.
int32_t FindByName(const store::AddressList& list, std::string_view word) {
  // Both sides go through CollationKey, so the prefix test follows the list's case rules.
  const std::string key = store::CollationKey(word);
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    if (!store::InGroupSelection(r, list.GroupFilter)) continue;
    // Name and Vorname are joined without a blank. For example, "Meier" and "Hans" give
    // "MeierHans", which both "Meier" and "MeierH" begin.
    if (store::CollationKey(r.Name.get() + r.Vorname.get()).compare(0, key.size(), key) == 0) return i;
  }
  return 0;
}

// Notice for the message delay, in the manner of the other notices.
void CallerNotice(int width, std::string_view text) {
  tui::OpenCenteredWindow(width, 4, 0, tui::Color(tui::kDialogColor), "[CallerID Pipe]");
  tui::WriteAt(3, 2, text, tui::Color(tui::kDialogAccentColor));
  platform::TheConsole().Flush();
  // With a delay of 0, the notice closes right after it is flushed.
  if (tui::MessageDelay() > 0) platform::SleepMs(tui::MessageDelay());
  tui::CloseWindow();
}

}  // namespace

const std::string& LastCaller() { return g_lastCaller; }

void SetLastCaller(std::string_view text) { g_lastCaller = std::string(text.substr(0, kMaxLastCaller)); }

CallerMatch FindLastCaller(const store::AddressList& list, std::string_view announcement) {
  // Cutting here as well treats text that was not set through SetLastCaller the same way.
  announcement = announcement.substr(0, kMaxLastCaller);
  size_t at = announcement.find("calling");
  if (at == std::string_view::npos) return {CallerMatch::NoCaller, 0};
  // Only the text before the first "calling" counts. For example, "0301234 Meier calling" gives
  // "0301234 Meier", which fails as a number and is then tried by its last word, "Meier".
  std::string_view caller = Trim(announcement.substr(0, at));
  if (caller.empty()) return {CallerMatch::Empty, 0};
  if (int32_t i = FindByNumber(list, caller)) return {CallerMatch::Number, i};
  std::string_view word = caller.substr(0, kMaxNameText);
  if (size_t blank = word.rfind(' '); blank != std::string_view::npos) word.remove_prefix(blank + 1);
  if (int32_t i = FindByName(list, word)) return {CallerMatch::Name, i};
  return {CallerMatch::NotFound, 0};
}

void JumpToLastCaller(store::AddressList& list) {
  CallerMatch match = FindLastCaller(list, g_lastCaller);
  switch (match.kind) {
    case CallerMatch::NoCaller:
      CallerNotice(27, tui::ByLanguage("Kein Anrufer vorhanden", "No caller to find"));
      break;
    // An empty caller ends the jump silently, with no notice.
    case CallerMatch::Empty:
      break;
    case CallerMatch::Number:
      // A number match on the address already shown skips the redraw, while a name match always
      // redraws.
      if (match.index == list.CurrentIndex) break;
      list.CurrentIndex = match.index;
      screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
      break;
    case CallerMatch::Name:
      list.CurrentIndex = match.index;
      screen::ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
      break;
    case CallerMatch::NotFound:
      CallerNotice(35, tui::ByLanguage("Letzter Anrufer nicht gefunden", "Cannot find last caller"));
      break;
  }
}

}  // namespace tel
