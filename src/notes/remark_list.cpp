/*
 * Shows the call remarks as a paged list driven by the key loop of RunRemarkList. A RemarkPager
 * holds which remarks are on screen and which is under the cursor. DrawPage redraws all rows after
 * a move, while a toggled mark redraws only the cursor row. Marks change the records in the
 * caller's vector directly and set changed. Esc or Ins end the loop, and an empty vector gets a
 * notice instead of the list.
 */
#include "notes/remark_list.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "notes/call_remark_text.h"
#include "notes/remark_pager.h"
#include "notes/status_lines.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace notes {

using namespace platform::literals;

namespace {

constexpr uint8_t kCursorAttr = 0x4F;  // bright white on red
constexpr int kCursorCells = 61;

// The arrows up and down (bytes 0x18, 0x19) as hot keys, then the rest.
std::string ListLine1() {
  std::string s = {char(0x18), '^', char(0x19), '^'};
  s += tui::ByLanguage(
      " P^g^U^p^ P^g^D^o^w^n^ P^o^s^1^ E^n^d^ auswählen  R^e^t^ anzeigen  I^n^s^ Neue Notiz  E^s^c^ zurück"_cp,
      " P^g^U^p^ P^g^D^o^w^n^ P^o^s^1^ E^n^d^ Select  R^e^t^ Show  I^n^s^ New remark  E^s^c^ exit");
  return s;
}

std::string_view ListLine2() {
  return tui::ByLanguage("L^ löschen  E^ erledigt  R^ Rückruf"_cp, "L^ Delete E^ Done!  R^ Call back");
}

void DrawListStatus() { DrawStatusLines(ListLine1(), ListLine2()); }

// Right-aligns to three columns: 7 gives "  7", while 1234 stays "1234".
std::string Number3(int n) {
  std::string s = std::to_string(n);
  return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

// Each line is cleared to its end first, and then the fields go to fixed columns. The cursor is
// laid over the 61 cells from column 2 by recolouring, not by redrawing text.
void DrawLine(int row, int number, const CallRemark& r, bool cursor) {
  const uint8_t screen = tui::Color(tui::kScreenColor);
  const uint8_t label = tui::Color(tui::kLabelColor);
  const DosDateTime d = UnpackDosDateTime(GetCreated(r));
  tui::SetTextAttr(screen);
  tui::GotoXY(1, row);
  tui::ClrEol();
  tui::WriteAt(2, row, Number3(number), screen);
  tui::WriteAt(6, row, r.partner.view(), label);
  tui::WriteAt(37, row, std::string(RemarkWeekday(d, tui::English())) + " ", screen);
  tui::WriteAt(40, row, RemarkDate(d), label);
  tui::WriteAt(50, row, " " + RemarkTime(d) + " ", screen);
  tui::WriteAt(60, row, RemarkMarks(r), label);
  if (cursor) tui::Recolor(2, row, kCursorCells, kCursorAttr);
}

void DrawPage(const RemarkPager& p, const std::vector<CallRemark>& remarks) {
  for (int row = 1; row <= p.rows; ++row) {
    const int i = p.top + row - 1;
    // Remarks are numbered from 1: row 1 shows remark top, which is remarks[top-1].
    if (i > p.count) break;
    DrawLine(row, i, remarks[size_t(i - 1)], i == p.cursor);
  }
}

// The notice for an empty list; Esc or Ins.
RemarkListEnd RunEmptyList() {
  tui::OpenCenteredWindow(48, 5, 0, tui::Color(tui::kDialogColor),
                          tui::ByLanguage("[Gesprächsnotizen]"_cp, "[Call remarks]"));
  const uint8_t attr = tui::Color(tui::kDialogColor);
  tui::WriteCentered(2, tui::ByLanguage("Keine Gesprächsnotiz vorhanden!"_cp, "No call remarks available!"), attr);
  tui::WriteCentered(3, tui::ByLanguage("Drücke »Ins« für neue, »Esc« zurück"_cp, "Press »Ins« for new, »Esc« exits"_cp),
                     attr);
  RemarkListEnd end = RemarkListEnd::Back;
  for (;;) {
    // Only Esc and Ins end the notice; an extended key other than Ins is read and ignored.
    const uint8_t key = tui::UpKey(tui::ReadKey());
    if (key == keys::kEsc) break;
    if (key == keys::kExtended && tui::ReadKey() == keys::kIns) {
      end = RemarkListEnd::NewRemark;
      break;
    }
  }
  tui::CloseWindow();
  return end;
}

}  // namespace

RemarkListOutcome RunRemarkList(std::vector<CallRemark>& remarks) {
  RemarkListOutcome out;
  if (remarks.empty()) {
    out.end = RunEmptyList();
    return out;
  }
  const int count = int(remarks.size());
  // The window fits the remarks plus one line, or the screen less seven rows, and the pager gets
  // one row fewer. With 5 remarks on a 25-row screen, h is 6 and 5 rows show; with 40 remarks, h
  // is 18 and 17 rows show.
  const int h = std::min(tui::ScreenRows() - 7, count + 1);
  RemarkPager p = StartPager(count, h - 1);
  tui::OpenCenteredWindow(64, h, 3, tui::Color(tui::kScreenColor),
                          tui::ByLanguage("[Auswahl Gesprächsnotizen]"_cp, "[Select call remark]"));
  DrawListStatus();
  DrawPage(p, remarks);
  for (;;) {
    const uint8_t key = tui::UpKey(tui::ReadKey());
    uint32_t mark = 0;
    bool moved = false;
    if (key == keys::kExtended) {
      switch (tui::ReadKey()) {
        case keys::kUp: moved = PagerUp(p); break;
        case keys::kDown: moved = PagerDown(p); break;
        case keys::kHome: moved = PagerHome(p); break;
        case keys::kEnd: moved = PagerEnd(p); break;
        case keys::kPgUp: moved = PagerPageUp(p); break;
        case keys::kPgDn: moved = PagerPageDown(p); break;
        case keys::kDel: mark = kRemarkDeleted; break;
        case keys::kIns: out.end = RemarkListEnd::NewRemark; break;
        default: break;
      }
      // Ins leaves at once; every other extended key falls through to the mark and redraw steps.
      if (out.end == RemarkListEnd::NewRemark) break;
    } else if (key == keys::kEsc) {
      out.end = RemarkListEnd::Back;
      break;
    } else if (key == keys::kEnter) {
      // ShowRemark replaces the status lines with its own, so the list's lines are drawn again
      // afterwards.
      ShowRemark(remarks, p.cursor);
      DrawListStatus();
    } else if (key == 'L') {
      mark = kRemarkDeleted;
    } else if (key == 'E') {
      mark = kRemarkDone;
    } else if (key == 'R') {
      mark = kRemarkCallBack;
    }
    // A mark toggles on the remark under the cursor, and Del and L both toggle the deleted mark.
    // Only the cursor line is redrawn, since nothing moved.
    if (mark != 0) {
      CallRemark& r = remarks[size_t(p.cursor - 1)];
      ToggleMark(r, mark);
      out.changed = true;
      DrawLine(p.CursorRow(), p.cursor, r, true);
    }
    if (moved) DrawPage(p, remarks);
  }
  tui::CloseWindow();
  return out;
}

void ShowRemark(const std::vector<CallRemark>& remarks, int number) {
  // Numbers outside 1..size show nothing.
  if (number < 1 || size_t(number) > remarks.size()) return;
  const CallRemark& r = remarks[size_t(number - 1)];
  DrawStatusLines(tui::ByLanguage("T^a^s^t^e^ zurück"_cp, "S^p^a^c^e^ exit"));
  const uint8_t attr = tui::Color(tui::kDialogColor);
  const std::string title =
      "[Text " + std::to_string(number) + std::string(" »"_cp) + r.partner.get() + std::string("«]"_cp);
  tui::OpenCenteredWindow(58, 15, 0, attr, title);
  for (int i = 0; i < kRemarkLines; ++i) tui::WriteAt(2, 1 + i, r.lines[i].view(), attr);
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace notes
