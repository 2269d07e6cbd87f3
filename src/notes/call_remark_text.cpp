/*
 * Turns the date, time and mark bits of one call remark into the short texts the list draws. The
 * weekday comes from the calendar helper, and the marks are appended in a fixed order, so each
 * text keeps the same shape for every record.
 */
#include "notes/call_remark_text.h"

#include <array>

#include "calendar/date_numbers.h"

namespace notes {

namespace {

// Pads only to two digits: 7 gives "07", while 123 stays "123".
std::string Two(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string_view RemarkWeekday(const DosDateTime& d, bool english) {
  static constexpr std::array<std::string_view, 7> kGerman = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  static constexpr std::array<std::string_view, 7> kEnglish = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  if (d.month < 1 || d.month > 12) return "  ";
  const int w = dates::WeekdayMondayFirst(d.year, d.month, d.day);
  return (english ? kEnglish : kGerman)[static_cast<size_t>(w)];
}

std::string RemarkDate(const DosDateTime& d) {
  return Two(d.day) + "." + Two(d.month) + "." + std::to_string(d.year);
}

std::string RemarkTime(const DosDateTime& d) { return Two(d.hour) + ":" + Two(d.minute) + ":" + Two(d.second); }

std::string RemarkMarks(const CallRemark& r) {
  std::string marks;
  if (HasMark(r, kRemarkDeleted)) marks += '*';
  if (HasMark(r, kRemarkDone)) marks += char(0xFB);
  if (HasMark(r, kRemarkCallBack)) marks += char(0x0E);
  return marks;
}

}  // namespace notes
