/*
 * Implements the single-line field editor. EditField copies the field's cells from the screen into
 * a Field, then reads one key at a time. Extended keys go by scan code, and plain bytes go either
 * to typing or to control handlers that change the cell text and the cursor offset. After each key
 * the field is redrawn only if its text changed. When a leaving key arrives, the trimmed text is
 * returned with the exit code. Insert mode and the Pelk clipboard live in the FieldEditor state,
 * so they carry over from one field to the next.
 */
#include "tui/field_editor.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tui {

namespace {

constexpr size_t kClipboardMax = 80;

std::string TrimRight(const std::string& s) {
  // An all-blank string gives npos and trims to empty.
  size_t n = s.find_last_not_of(' ');
  return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// One call of the editor: the field's cells as text, the cursor offset p
// (0..w; w means behind the last column, shown on it).
struct Field {
  // Window-relative position and width w as clamped by EditField; every handler keeps cells
  // exactly w characters long.
  int x, y, w;
  uint8_t attr;
  std::string cells;
  // The text at entry, kept for the Alt-Backspace undo.
  std::string start;
  int p = 0;
};

void Redraw(const Field& f) { WriteAt(f.x, f.y, f.cells, f.attr); }

void PlaceCursor(const Field& f) {
  Rect win = TextWindow();
  // Offset w is shown on the last column: for x=10, w=5 and p=5 the column is win.left + 9 + 4.
  int col = win.left + f.x - 1 + std::min(f.p, f.w - 1);
  platform::TheConsole().SetCursorPos(col, win.top + f.y - 1);
}

// Removes n cells at i and fills the end of the field with blanks.
void DeleteCells(Field& f, int i, int n) {
  f.cells.erase(size_t(i), size_t(n));
  // Erase shortens the string by n, and resize pads it back to w with blanks.
  f.cells.resize(size_t(f.w), ' ');
}

void TypeChar(Field& f, uint8_t ch, bool firstKey) {
  if (f.p >= f.w) return;  // behind the last column
  // Typing at once replaces the old text.
  if (firstKey) f.cells.assign(size_t(f.w), ' ');
  if (FieldEditor().InsertMode) {
    f.cells.insert(f.cells.begin() + f.p, char(ch));
    f.cells.resize(size_t(f.w));  // the last cell's character is lost
  } else {
    f.cells[size_t(f.p)] = char(ch);
  }
  // In overwrite mode at the last column, p reaches w, the position behind the field where further
  // typing is ignored.
  ++f.p;
}

void DeleteWordRight(Field& f) {
  // Deletes the blanks up to the next word, the word and the blanks after it; in "ab  cd ef" with
  // p=2 the cells "  cd " go and "abef" remains.
  int q = f.p;
  while (q < f.w && f.cells[size_t(q)] == ' ') ++q;
  while (q < f.w && f.cells[size_t(q)] != ' ') ++q;
  while (q < f.w && f.cells[size_t(q)] == ' ') ++q;
  if (q > f.p) DeleteCells(f, f.p, q - f.p);
}

void Backspace(Field& f) {
  if (f.p <= 0) return;
  // Inside the field, the cell left of the cursor is removed and the rest moves left.
  if (f.p < f.w) {
    DeleteCells(f, f.p - 1, 1);
    --f.p;
  } else if (f.cells[size_t(f.w - 1)] != ' ') {
    // Behind the last column the cursor is shown on it: that cell goes first.
    f.cells[size_t(f.w - 1)] = ' ';
    f.p = f.w - 1;
  } else {
    // A blank last cell is skipped: with w=5 the cursor goes to offset 3, the same as Left from
    // behind the last column.
    f.p = std::max(0, f.w - 2);
  }
}

void Paste(Field& f) {
  const std::string& clip = FieldEditor().PelkClipboard;
  // Works on the trimmed text, so an insert pushes only real characters right, not trailing
  // blanks.
  std::string t = TrimRight(f.cells);
  if (FieldEditor().InsertMode) {
    size_t at = std::min(size_t(f.p), t.size());
    t.insert(at, clip);
  } else {
    // A cursor past the trimmed end first gets blanks up to it; with t "ab" and p=4 the clip is
    // placed after "ab  ".
    if (t.size() < size_t(f.p)) t.resize(size_t(f.p), ' ');
    t.replace(size_t(f.p), std::min(clip.size(), t.size() - size_t(f.p)), clip);
  }
  // Anything past w is cut, so a paste can push characters off the end of the field.
  if (t.size() > size_t(f.w)) t.resize(size_t(f.w));
  // Only the pasted text is rewritten; the rest of the field stays.
  f.cells.replace(0, t.size(), t);
}

// Skips the blanks left of the cursor, then the word, and stops on the word's first letter; at
// offset 0 it stays.
void WordLeft(Field& f) {
  while (f.p > 0 && f.cells[size_t(f.p - 1)] == ' ') --f.p;
  while (f.p > 0 && f.cells[size_t(f.p - 1)] != ' ') --f.p;
}

void WordRight(Field& f) {
  if (f.p >= f.w) return;
  // The scan stops at w-1, so the cursor lands on the next word's first letter or on the last
  // column, never behind the field.
  int q = f.p;
  while (q < f.w - 1 && f.cells[size_t(q)] != ' ') ++q;
  while (q < f.w - 1 && f.cells[size_t(q)] == ' ') ++q;
  f.p = q;
}

void Help() {
  FieldEditorState& st = FieldEditor();
  platform::Console& con = platform::TheConsole();
  // Saved because the help window and the key-bar callbacks move the cursor.
  int cx = con.CursorX(), cy = con.CursorY();
  // The callbacks are optional, and null pointers are skipped.
  if (st.DrawContinueBar) st.DrawContinueBar();
  ShowFieldHelp();
  if (st.DrawBarAfterHelp) st.DrawBarAfterHelp();
  con.SetCursorPos(cx, cy);
}

FieldResult Finish(const Field& f, uint8_t exit) {
  // Trailing blanks are removed, so a blank field gives an empty string.
  return FieldResult{TrimRight(f.cells), exit};
}

}  // namespace

FieldEditorState& FieldEditor() {
  static FieldEditorState state;
  return state;
}

FieldResult EditField(int x, int y, int w, uint8_t attr, bool withHelp) {
  FieldEditorState& st = FieldEditor();
  // A width outside 1..80 is clamped; x and y are not checked.
  Field f{x, y, std::clamp(w, 1, 80), attr, {}, {}, 0};
  // The current text is read back from the screen; resize pads a short read to w blanks.
  f.cells = ReadScreenText(x, y, f.w);
  f.cells.resize(size_t(f.w), ' ');
  f.start = f.cells;
  // Counts keys so that only a printable first key of the call replaces the old text.
  int keysRead = 0;

  for (;;) {
    // Set again each round because the help window changes TextAttr, and CloseWindow does not
    // restore it.
    SetTextAttr(attr);
    PlaceCursor(f);
    SetEditCursor(st.InsertMode);
    uint8_t key = ReadKey();
    // The cursor is hidden while a key is handled, and SetEditCursor shows it again at the top of
    // the next round.
    HideCursor();
    ++keysRead;
    // Snapshot compared after the key, so an unchanged field is not redrawn.
    std::string before = f.cells;

    if (key == keys::kExtended) {
      uint8_t scan = ReadKey();
      switch (scan) {
        case keys::kLeft:
          // From behind the last column, Left moves two back, since the cursor was already shown
          // on the last column.
          if (f.p > 0) f.p = f.p == f.w ? std::max(0, f.w - 2) : f.p - 1;
          break;
        case keys::kRight:
          // Right stops at the last column; only typing reaches offset w.
          if (f.p < f.w - 1) ++f.p;
          break;
        case keys::kIns:
          st.InsertMode = !st.InsertMode;
          break;
        case keys::kHome:
          f.p = 0;
          break;
        case keys::kEnd:
          // Goes just after the last non-blank; a full field gives w, the position behind it.
          f.p = int(TrimRight(f.cells).size());
          break;
        case keys::kDel:
          if (f.p >= f.w) {
            f.cells[size_t(f.w - 1)] = ' ';
            f.p = f.w - 1;
          } else {
            DeleteCells(f, f.p, 1);
          }
          break;
        case keys::kAltY:
          f.cells.assign(size_t(f.w), ' ');
          f.p = 0;
          break;
        case keys::kAltS:
          return Finish(f, ExitSave);
        case keys::kAltC:
          // The clipboard gets at most kClipboardMax characters of the trimmed field; a blank
          // field empties it.
          st.PelkClipboard = TrimRight(f.cells).substr(0, kClipboardMax);
          break;
        case keys::kAltP:
          Paste(f);
          break;
        case keys::kAltBackspace:
          // Restores the entry text but keeps the current cursor offset.
          f.cells = f.start;
          break;
        case keys::kDown:
          return Finish(f, ExitNext);
        case keys::kShiftTab:
        case keys::kUp:
          return Finish(f, ExitPrevious);
        case keys::kCtrlLeft:
          WordLeft(f);
          break;
        case keys::kCtrlRight:
          WordRight(f);
          break;
        case keys::kF1:
          if (withHelp) Help();
          break;
        default:
          break;
      }
    } else if (key >= ' ') {
      TypeChar(f, key, keysRead == 1);
    } else {
      switch (key) {
        case keys::kCtrlT:
          DeleteWordRight(f);
          break;
        case keys::kBackspace:
          Backspace(f);
          break;
        case keys::kTab:
          return Finish(f, ExitNext);
        case keys::kCtrlEnter:
          return Finish(f, ExitSave);
        case keys::kEnter:
          return Finish(f, ExitEnter);
        case keys::kEsc:
          return Finish(f, ExitEscape);
        default:
          break;
      }
    }
    if (f.cells != before) Redraw(f);
  }
}

void ShowFieldHelp() {
  // The arrows are the PC glyph bytes, which have no code page 850 letter.
  const std::string right(1, char(0x1A)), left(1, char(0x1B)), up(1, char(0x18)),
      down(1, char(0x19));
  using namespace platform::literals;
  const bool en = English();
  // One line for each inside row from 2 to 15 of the help window.
  const std::string lines[14] = {
      "Ctrl-" + right + (en ? ":        Word right" : ":        Wort rechts"),
      "Ctrl-" + left + (en ? ":        Word left" : ":        Wort links"),
      std::string(en ? "Ctrl-T:        Delete rigth word"
                     : std::string("Ctrl-T:        Wort rechts löschen"_cp)),
      up + (en ? ", Shift TAB:  last field" : ", Shift TAB:  letztes Feld"),
      down + (en ? ", TAB, Enter: next field" : std::string(", TAB, Enter: nächstes Feld"_cp)),
      en ? "Pos1:          1. column" : "Pos1:          Feld 1.Spalte",
      en ? "Ende:          last column" : "Ende:          Feld letzte Spalte",
      en ? "Alt-S,Ctrl-Ret:Save and exit" : "Alt-S,Ctrl-Ret:Ende und sichern",
      en ? "Esc:           Exit WITHOUT save" : "Esc:           Ende OHNE sichern",
      en ? "Alt-Y:         Delete field" : std::string("Alt-Y:         Feld löschen"_cp),
      en ? "Alt-C:         (Copy) field to Pelk-Clipboard"
         : "Alt-C:         (Copy) Feld in Pelk-Clipboard",
      en ? "Alt-P:         (Paste) Pelk-Clipboard to field"
         : "Alt-P:         (Paste) Pelk-Clipboard in Feld",
      en ? "Einfg:         Insert mode on/off"
         : std::string("Einfg:         Überschreiben/Einfügen"_cp),
      en ? "Alt-BackSpace: Undo changes"
         : std::string("Alt-BackSpace: Änderung im Feld zurücknehmen"_cp),
  };
  const uint8_t attr = Color(kHelpColor);
  OpenWindow(16, 4, 64, 21, attr, "[Hilfe]");
  // WriteAt does not wrap, so each line stays on its own row.
  for (int i = 0; i < 14; ++i) WriteAt(2, i + 2, lines[i], attr);
  // WaitKey also drops keys already waiting, so they do not fall through into the field.
  WaitKey();
  CloseWindow();
}

}  // namespace tui
