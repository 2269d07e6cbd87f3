/*
 * Draws the framed address window of the main screen and fills it from an AddressList.
 * DrawAddressWindow opens the frame and writes the labels. The Show functions then write each
 * field at a fixed inside position through Fit, whose padding lets a shorter value cover a longer
 * previous one. DrawStatusMarks writes the group digits, counter, jump mark and memo name into the
 * frame. All writes use absolute positions offset from kAddrX1 and kAddrY1, so they land in place
 * whatever text window is current, and BuildMainScreen adds the background, clock and key bar
 * around them.
 */
#include "screen/main_screen.h"

#include <cstdio>

#include "core/config.h"
#include "platform/cp850.h"
#include "screen/background.h"
#include "core/title_clock.h"
#include "screen/key_bar.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace screen {

// Entry i is drawn at kLabelPos[i]. The empty entries sit at the note rows, so they write only a
// single space.
const std::array<std::string_view, 15> kLabelsGerman = {
    "  Name "_cp, " VName "_cp, "Straße "_cp, "  Land "_cp, "PLZ "_cp,
    "   Ort "_cp, "Fon#1"_cp,   ""_cp,        "Fon#2"_cp,   ""_cp,
    "Fon#3"_cp,   ""_cp,        "  FAX"_cp,   "Geb.am "_cp, "e-mail "_cp,
};
const std::array<std::string_view, 15> kLabelsEnglish = {
    "Name   "_cp, "F.name "_cp, "Street "_cp, "Country"_cp, "ZIP "_cp,
    "City   "_cp, "Phon1"_cp,   ""_cp,        "Phon2"_cp,   ""_cp,
    "Phon3"_cp,   ""_cp,        "Fax"_cp,     "Birthd."_cp, "e-mail "_cp,
};

namespace {

struct Pos {
  int x, y;
};
// Label positions inside the window, in the order of the label tables,
// followed by User0, User1, User2.
constexpr std::array<Pos, 18> kLabelPos = {{{2, 2},  {2, 3},   {2, 4},  {2, 5},   {13, 5}, {2, 6},
                                            {40, 2}, {45, 3},  {40, 4}, {45, 5},  {40, 6}, {45, 7},
                                            {40, 8}, {2, 8},   {2, 10}, {2, 11},  {2, 12}, {35, 12}}};

// Cuts text to width or pads it with spaces up to width: Fit("ABCDEF", 4) is "ABCD" and Fit("ABC",
// 5) is "ABC  ". The padding erases whatever a longer earlier value left.
std::string Fit(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<size_t>(width)));
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

// Inside-relative write that does not depend on the current text window.
void Put(int x, int y, std::string_view text, uint8_t attr) {
  tui::WriteAbs(kAddrX1 + x, kAddrY1 + y, text, attr);
}

void ShowValue(int x, int y, std::string_view value, int width, uint8_t attr) {
  Put(x, y, Fit(value, width), attr);
}

// "└─► ": the arrow head is the control-range glyph 0x10.
std::string NoteArrow() {
  // The two box characters, the head and a space make four columns, which is why note text starts
  // at column 50, four after the arrow at 46.
  constexpr char kArrowHead = 0x10;
  return std::string("└─"_cp) + kArrowHead + ' ';
}

enum class NoteStyle { Arrows, Plain };

// Each value gets the width of its screen slot, e.g. 30 columns for name, first name, street and
// city. The three notes sit on rows 3, 5 and 7, between the phone rows 2, 4, 6 and 8.
void ShowFieldsOf(const store::AddressList& list, int index, uint8_t attr, NoteStyle notes) {
  if (index < 1 || index > list.AddressCount) return;
  const store::AddressRecord& r = list.Slot(index);
  ShowValue(9, 2, r.Name.view(), 30, attr);
  ShowValue(9, 3, r.Vorname.view(), 30, attr);
  ShowValue(9, 4, r.Strasse.view(), 30, attr);
  ShowValue(9, 5, r.Land.view(), 3, attr);
  ShowValue(17, 5, r.PLZ.view(), 10, attr);
  ShowValue(9, 6, r.Ort.view(), 30, attr);
  ShowValue(46, 2, r.Telefon1.view(), 20, attr);
  ShowValue(46, 4, r.Telefon2.view(), 20, attr);
  ShowValue(46, 6, r.Telefon3.view(), 20, attr);
  ShowValue(46, 8, r.Fax.view(), 20, attr);
  ShowValue(9, 8, r.Geboren.view(), 10, attr);
  ShowValue(9, 10, r.eMail.view(), 55, attr);
  ShowValue(9, 11, r.User0.view(), 55, attr);
  ShowValue(9, 12, r.User1.view(), 25, attr);
  ShowValue(41, 12, r.User2.view(), 25, attr);

  const std::string_view noteTexts[3] = {r.TelefonK1.view(), r.TelefonK2.view(), r.TelefonK3.view()};
  const uint8_t screenColor = tui::Color(tui::kScreenColor);
  for (int n = 0; n < 3; ++n) {
    const int y = 3 + 2 * n;
    // Plain style blanks all 20 columns and writes at most 15 characters of the note, with no
    // arrow.
    if (notes == NoteStyle::Plain) {
      Put(46, y, tui::Replicate(20, ' '), screenColor);
      ShowValue(46, y, noteTexts[n], 15, attr);
    } else if (!noteTexts[n].empty()) {
      Put(46, y, NoteArrow(), tui::Color(tui::kLabelColor));
      ShowValue(50, y, noteTexts[n], 16, attr);
    } else {
      // No arrow may remain. The value-coloured tail stops at the inside
      // edge of the window so that the frame stays whole.
      Put(46, y, tui::Replicate(19, ' '), screenColor);
      // The tail runs from inside column 65 to the column before kAddrX2, which is kAddrX2 -
      // kAddrX1 - 65 cells.
      Put(65, y, tui::Replicate(kAddrX2 - 1 - (kAddrX1 + 65) + 1, ' '), attr);
    }
  }
  DrawStatusMarks(list);
  tui::SetTextAttr(tui::Color(tui::kCalendarColor));
}

// Pads on the left only, so 42 in width 4 gives "  42". A number wider than width is returned
// whole.
std::string RightAligned(long long n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace

void DrawAddressWindow() {
  // The text window is reset to the whole screen before the address window is opened.
  tui::SetTextWindow(1, 1, tui::ScreenCols(), tui::ScreenRows());
  tui::OpenWindow(kAddrX1, kAddrY1, kAddrX2, kAddrY2, tui::Color(tui::kScreenColor));
  const auto& labels = tui::English() ? kLabelsEnglish : kLabelsGerman;
  const uint8_t labelColor = tui::Color(tui::kLabelColor);
  for (size_t i = 0; i < kLabelPos.size(); ++i) {
    std::string text;
    if (i < labels.size()) {
      text = std::string(labels[i]);
    } else {
      // The user-field labels are the configured texts as they are (the
      // configuration pads a set one to 7, 7 or 6 characters); the value
      // written behind covers anything that reaches its column.
      const core::Config& cfg = core::TheConfig();
      const std::string& user = i == 15 ? cfg.USER0 : i == 16 ? cfg.USER1 : cfg.USER2;
      // Only the first 10 characters of a configured text are shown.
      text = user.substr(0, 10);
    }
    // Every label gets one trailing space, so an empty table entry still writes one blank cell.
    text += ' ';
    Put(kLabelPos[i].x, kLabelPos[i].y, text, labelColor);
  }
}

void ShowAddress(const store::AddressList& list, int index, uint8_t attr) {
  ShowFieldsOf(list, index, attr, NoteStyle::Arrows);
}

void ShowAddressFields(const store::AddressList& list, int index, uint8_t attr) {
  ShowFieldsOf(list, index, attr, NoteStyle::Plain);
}

// Rewrites only the name and first-name rows, the two rows a quick-search highlight can cover, and
// so removes it.
void ShowNames(const store::AddressList& list, uint8_t attr) {
  const int i = list.CurrentIndex;
  if (i < 1 || i > list.AddressCount) return;
  ShowValue(9, 2, list.Slot(i).Name.view(), 30, attr);
  ShowValue(9, 3, list.Slot(i).Vorname.view(), 30, attr);
}

// Only groups 1 to 9 have digits; membership bits 0 and 3, for example, give "14". A bit for a
// tenth group is not shown.
std::string GroupDigits(const store::AddressRecord& r) {
  std::string digits;
  const uint32_t g = store::GetGruppen(r);
  for (int n = 1; n <= 9; ++n)
    if (g & (1u << (n - 1))) digits += static_cast<char>('0' + n);
  return digits;
}

int JumpMarkOf(const store::AddressRecord& r) { return store::JumpMarkOf(r); }

void DrawStatusMarks(const store::AddressList& list) {
  const int i = list.CurrentIndex;
  if (i < 1 || i > list.AddressCount) return;
  const store::AddressRecord& r = list.Slot(i);
  const uint8_t screenColor = tui::Color(tui::kScreenColor);
  const int bottom = kAddrY2, top = kAddrY1;

  // The frame pattern is written first, then the digits and closing bracket over it from column 9,
  // so fewer digits leave frame line behind them. Nine groups give "[123456789]", exactly the 11
  // columns of the pattern.
  tui::WriteAbs(8, bottom, "[]═════════"_cp, screenColor);
  tui::WriteAbs(9, bottom, GroupDigits(r) + "]", screenColor);

  tui::WriteAbs(63, bottom, "[         ]"_cp, screenColor);
  std::string counter = RightAligned(i, 4);
  // The separator is '*' when the current address is the own one: address 12 of 340 shows "  12/
  // 340", or "  12* 340" when it is marked as own.
  counter += i == list.OwnAddressIndex ? '*' : '/';
  counter += RightAligned(list.AddressCount, 4);
  tui::WriteAbs(64, bottom, counter, tui::Color(tui::kCounterColor));

  // A jump mark shows as its digit in the top frame. Otherwise the same five columns are redrawn
  // as frame line, which erases an old mark.
  const int mark = store::JumpMarkOf(r);
  if (mark > 0)
    tui::WriteAbs(8, top, std::string("[■ "_cp) + static_cast<char>('0' + mark) + "]", screenColor);
  else
    tui::WriteAbs(8, top, "═════"_cp, screenColor);

  // A memo file name is cut or padded to 12 inside brackets, 14 columns in all, the same width as
  // the frame filler written when there is none.
  if (!r.MemoDatei.empty())
    tui::WriteAbs(48, bottom, "[" + Fit(r.MemoDatei.view(), 12) + "]", screenColor);
  else
    tui::WriteAbs(48, bottom, "══════════════"_cp, screenColor);
}

void BuildMainScreen(const store::AddressList& list) {
  // When the clock is already running it is redrawn rather than started again.
  DrawMainBackground();
  if (core::ClockRunning())
    core::RedrawClock();
  else
    core::StartClock();
  DrawAddressWindow();
  ShowAddress(list, list.CurrentIndex, tui::Color(tui::kScreenColor));
  DrawKeyBar(KeyBarMain);
}

}  // namespace screen
