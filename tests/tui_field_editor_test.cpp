// The single-line field editor on the virtual console: every editing key with
// its cursor arithmetic, the exit keys, the clipboard, undo and the help window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/virtual_console.h"
#include "support/test_keys.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace {

using namespace platform::literals;

// Lets a test look at the screen at the moment a given key is read.
class SnoopConsole : public platform::VirtualConsole {
 public:
  // Called before every key read with the 1-based number of that read, so a test can inspect the
  // screen exactly as the editor left it while waiting for that key.
  std::function<void(int readNo)> onRead;
  int reads = 0;
  // The counter is raised and the hook run before the key is taken from the script, so the first
  // read reports 1 and the hook never sees the effect of the key being read.
  uint8_t ReadKey() override {
    ++reads;
    if (onRead) onRead(reads);
    return VirtualConsole::ReadKey();
  }
};

using namespace testkeys;

using Keys = std::vector<K>;
// Each byte becomes a plain, non-extended key, so bytes above 0x7F are typed as single characters
// rather than split or decoded.
Keys T(std::string_view s) {
  Keys k;
  for (unsigned char c : s) k.push_back({c, false});
  return k;
}
// Takes the left script by value so it can be extended and returned without touching the caller's
// copy.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Rep(kRight, 4), for example, moves the cursor four columns.
Keys Rep(K k, int n) { return Keys(size_t(n), k); }

// The field sits in a text window so that window-relative placement counts.
constexpr int kWinLeft = 7, kWinTop = 5;
// Field position relative to the text window opened in SetUp, not to the screen.
constexpr int kFx = 9, kFy = 2;
// Window coordinates are 1-based, so the screen column is left + x - 1, here 7 + 9 - 1.
constexpr int kAbsX = kWinLeft + kFx - 1;  // 15
constexpr int kAbsY = kWinTop + kFy - 1;   // 6
constexpr uint8_t kAttr = 0x0F;

class FieldEditorTest : public ::testing::Test {
 protected:
  // The clock and console must be installed before InitScreen, and the shared editor state is
  // reset so insert mode and clipboard never carry over from another test.
  void SetUp() override {
    platform::SetClock(std::make_unique<platform::FakeClock>());
    auto c = std::make_unique<SnoopConsole>();
    con = c.get();
    platform::SetConsole(std::move(c));
    tui::InitScreen();
    tui::SetLanguage(tui::Language::German);
    tui::FieldEditor() = tui::FieldEditorState{};
    tui::SetTextWindow(kWinLeft, kWinTop, 73, 17);
    // Painting the whole screen with 0x1F makes any cell the editor wrongly touched visible
    // against the field's attribute 0x0F.
    con->Clear(0x1F);
  }
  void TearDown() override { platform::SetClock(nullptr); }

  // Pads the text with blanks to exactly w cells so the whole field width has known content before
  // editing starts.
  void Show(const std::string& text, int w) {
    std::string s = text;
    s.resize(size_t(w), ' ');
    tui::WriteAt(kFx, kFy, s, kAttr);
  }
  // Keys are only queued here; EditField reads them later in order.
  void Script(const Keys& keys) {
    for (const K& k : keys) testkeys::Press(*con, k);
  }
  // A final Enter is always appended, so every scripted edit ends with ExitEnter unless a key in
  // the script exits earlier.
  tui::FieldResult Edit(const std::string& text, int w, const Keys& keys, bool help = false) {
    con->Clear(0x1F);
    Show(text, w);
    Script(keys + Keys{kEnter});
    return tui::EditField(kFx, kFy, w, kAttr, help);
  }
  std::string Cells(int w) const { return con->Text(kAbsX, kAbsY, w); }
  // Column offset of the cursor within the field.
  int CursorOffset() const { return con->CursorX() - kAbsX; }

  // Not owning: the console belongs to the platform after SetConsole.
  SnoopConsole* con = nullptr;
};

// cells may be shorter than w; it is padded with blanks before the comparison.
struct Case {
  const char* name;
  std::string text;
  int w;
  bool insert;
  Keys keys;
  std::string cells;  // the w cells after the keys
  int cursor;         // the cursor's column offset in the field
};

// The cases show that the editor's position p can reach w one past the last column while the shown
// cursor stays on column w-1: on a full 5-wide field End puts the cursor on 4, typing there is
// ignored, Backspace blanks column 4 without moving, and a second Backspace moves to 3. The first
// printable key replaces the whole field unless a movement key came first.
TEST_F(FieldEditorTest, EditingKeysAndCursorArithmetic) {
  const Case cases[] = {
      {"first key replaces the field", "Rarir", 30, false, T("S"), "S", 1},
      {"End first keeps the text", "Meier", 30, false, Keys{kEnd} + T("s"), "Meiers", 6},
      {"End on a full field: cursor on the last column", "Rarir", 5, false, Keys{kEnd}, "Rarir", 4},
      {"typing behind the last column is ignored", "Rarir", 5, false, Keys{kEnd} + T("x"), "Rarir", 4},
      {"Backspace behind the last column blanks it", "Rarir", 5, false, Keys{kEnd, kBackspace}, "Rari ", 4},
      {"second Backspace moves left", "Rarir", 5, false, Keys{kEnd, kBackspace, kBackspace}, "Rar  ", 3},
      {"p = w with a blank last column: Backspace goes to w-2", "abcd", 5, false,
       Rep(kRight, 4) + T(" ") + Keys{kBackspace} + T("X"), "abcX ", 4},
      {"insert pushes the last character out", "abcde", 5, true, Keys{kRight} + T("X"), "aXbcd", 2},
      {"typing to the end leaves p = w", "", 5, true, T("abcdefg"), "abcde", 4},
      {"insert at p = w is ignored too", "abcde", 5, true, Keys{kEnd} + T("X"), "abcde", 4},
      {"Ctrl-T deletes blanks, word and blanks", "Haupt Str. 5", 30, false, Rep(kRight, 5) + Keys{kCtrlT},
       "Haupt5", 5},
      {"Ctrl-T on a word start", "one two three", 20, false, Rep(kRight, 4) + Keys{kCtrlT}, "one three", 4},
      {"Ctrl-T behind the text changes nothing", "ab", 5, false, Keys{kEnd, kCtrlT}, "ab", 2},
      {"Backspace in the middle", "abcde", 5, true, Keys{kRight, kRight, kBackspace}, "acde", 1},
      {"Backspace at column 0 is ignored", "abc", 5, true, Keys{kHome, kBackspace}, "abc", 0},
      {"Left from p = w goes to w-2", "abcde", 5, false, Keys{kEnd, kLeft} + T("X"), "abcXe", 4},
      {"Left at column 0 is ignored", "abc", 5, false, Keys{kLeft}, "abc", 0},
      {"Right stops on the last column", "ab", 5, false, Rep(kRight, 9), "ab", 4},
      {"Right to the last column, then typing gives p = w", "ab", 5, false, Rep(kRight, 9) + T("XY"),
       "ab  X", 4},
      {"Home", "abc", 5, false, Keys{kEnd, kHome} + T("X"), "Xbc", 1},
      {"End on a blank field", "", 10, false, Keys{kEnd}, "", 0},
      {"End behind the last non-blank", "ab c", 10, false, Keys{kEnd}, "ab c", 4},
      {"Del in the middle", "abcde", 5, false, Keys{kRight, kDel}, "acde", 1},
      {"Del at p = w blanks the last column", "abcde", 5, false, Keys{kEnd, kDel}, "abcd", 4},
      {"Del then typing at p = w-1", "abcde", 5, false, Keys{kEnd, kDel} + T("Z"), "abcdZ", 4},
      {"Alt-Y blanks the field, cursor home", "abc", 5, false, Keys{kRight, kAltY} + T("z"), "z", 1},
      {"Ctrl-Left to the word before", "one two three", 20, false, Keys{kEnd, kCtrlLeft}, "one two three", 8},
      {"Ctrl-Left twice", "one two three", 20, false, Keys{kEnd, kCtrlLeft, kCtrlLeft}, "one two three", 4},
      {"Ctrl-Left from inside a word to its start", "one two", 20, false,
       Rep(kRight, 6) + Keys{kCtrlLeft}, "one two", 4},
      {"Ctrl-Left stops at 0", "one two", 20, false, Keys{kRight, kCtrlLeft, kCtrlLeft}, "one two", 0},
      {"Ctrl-Right to the next word", "one two three", 20, false, Keys{kCtrlRight}, "one two three", 4},
      {"Ctrl-Right over several blanks", "one   two", 20, false, Keys{kCtrlRight}, "one   two", 6},
      {"Ctrl-Right from the last word to the last column", "one two three", 20, false,
       Keys{kCtrlRight, kCtrlRight, kCtrlRight}, "one two three", 19},
      {"Ctrl-Right on the last column stays", "abc", 5, false, Keys{kEnd, kCtrlRight, kCtrlRight}, "abc", 4},
      {"Alt-Backspace undoes everything, even Alt-Y", "Rarir", 10, true,
       Keys{kEnd} + T("xy") + Keys{kAltY} + T("q") + Keys{kAltBackspace}, "Rarir", 1},
      {"unknown keys change nothing", "abc", 5, false, Keys{kF5, kCtrlA, kRight, kF1}, "abc", 1},
  };
  // Insert mode is set on each pass because it is shared editor state that survives between
  // EditField calls.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tui::FieldEditor().InsertMode = c.insert;
    tui::FieldResult r = Edit(c.text, c.w, c.keys);
    std::string want = c.cells;
    // Blank padding to the field width, as Show wrote the field.
    want.resize(size_t(c.w), ' ');
    EXPECT_EQ(Cells(c.w), want);
    EXPECT_EQ(CursorOffset(), c.cursor);
    EXPECT_EQ(con->CursorY(), kAbsY);
    // The returned text is the field without trailing blanks: cells "Rari " come back as "Rari".
    std::string trimmed = c.cells;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    EXPECT_EQ(r.text, trimmed);
    EXPECT_EQ(r.exit, tui::ExitEnter);
    // Every field cell must keep the field attribute, including blanked ones.
    for (int i = 0; i < c.w; ++i) EXPECT_EQ(con->AttrAt(kAbsX + i, kAbsY), kAttr) << i;
    // Nothing outside the field was touched.
    EXPECT_EQ(con->AttrAt(kAbsX - 1, kAbsY), 0x1F);
    // The cell just right of the field must keep both the clear attribute and its blank.
    EXPECT_EQ(con->AttrAt(kAbsX + c.w, kAbsY), 0x1F);
    EXPECT_EQ(con->CharAt(kAbsX + c.w, kAbsY), ' ');
    // Zero pending keys shows the editor consumed the whole script, including the final Enter, and
    // stopped there.
    EXPECT_EQ(con->PendingScript(), 0u);
  }
}

// Paste uses the clipboard held in the shared editor state; in insert mode the existing text is
// shifted right and cut at the width: "12345" into "abcd" at column 2 gives "ab12345cd", cut to 6
// cells as "ab1234". The cursor stays where the paste began.
TEST_F(FieldEditorTest, PasteFromTheRunLongClipboard) {
  struct P {
    const char* name;
    std::string clip, text;
    int w;
    bool insert;
    Keys keys;
    std::string cells;
    int cursor;
  };
  const P cases[] = {
      {"insert at the cursor", "XY", "abc", 10, true, Keys{kRight, kAltP}, "aXYbc", 1},
      {"overwrite from the cursor", "XY", "abcde", 10, false, Keys{kRight, kAltP}, "aXYde", 1},
      {"overwrite runs past the end of the text", "XYZ", "abc", 10, false, Keys{kRight, kRight, kAltP},
       "abXYZ", 2},
      {"overwrite into an empty field, cut to the width", "Hello World", "", 5, false, Keys{kAltP},
       "Hello", 0},
      {"insert cut to the width", "12345", "abcd", 6, true, Keys{kRight, kRight, kAltP}, "ab1234", 2},
      {"insert behind the text appends to it", "XY", "ab", 10, true, Rep(kRight, 4) + Keys{kAltP},
       "abXY", 4},
      {"overwrite behind the text keeps the gap", "XY", "ab", 10, false, Rep(kRight, 4) + Keys{kAltP},
       "ab  XY", 4},
      {"empty clipboard changes nothing", "", "abc", 10, true, Keys{kRight, kAltP}, "abc", 1},
  };
  for (const P& c : cases) {
    SCOPED_TRACE(c.name);
    tui::FieldEditor().InsertMode = c.insert;
    // Set directly, so each case starts from a known clipboard.
    tui::FieldEditor().PelkClipboard = c.clip;
    Edit(c.text, c.w, c.keys);
    std::string want = c.cells;
    want.resize(size_t(c.w), ' ');
    EXPECT_EQ(Cells(c.w), want);
    EXPECT_EQ(CursorOffset(), c.cursor);
  }
}

// Alt-C copies the whole field without changing it; because the clipboard lives in the shared
// state, a later EditField on another field can paste it.
TEST_F(FieldEditorTest, CopyInOneFieldPasteInAnother) {
  tui::FieldResult r = Edit("Hauptstr. 5", 30, Keys{kRight, kAltC});
  EXPECT_EQ(r.text, "Hauptstr. 5");
  EXPECT_EQ(tui::FieldEditor().PelkClipboard, "Hauptstr. 5");
  // Another call, another field: the clipboard is still there.
  tui::FieldEditor().InsertMode = false;
  // Overwrite mode, so the paste fills the empty field from column 0.
  r = Edit("", 30, Keys{kAltP});
  EXPECT_EQ(r.text, "Hauptstr. 5");
}

// Tab and Down return 9, Shift-Tab and Up 15, Enter 13, Esc 27, and both save keys 0; only Esc and
// the save keys end editing of the form, and only the save keys mean save.
TEST_F(FieldEditorTest, ExitKeysAndFlags) {
  struct X {
    const char* name;
    K key;
    uint8_t exit;
    bool formEnd, formSave;
  };
  const X cases[] = {
      {"Tab", kTab, 9, false, false},         {"Down", kDown, 9, false, false},
      {"Shift-Tab", kShiftTab, 15, false, false}, {"Up", kUp, 15, false, false},
      {"Enter", kEnter, 13, false, false},    {"Esc", kEsc, 27, true, false},
      {"Alt-S", kAltS, 0, true, true},        {"Ctrl-Enter", kCtrlEnter, 0, true, true},
  };
  for (const X& c : cases) {
    SCOPED_TRACE(c.name);
    Show("Meier  ", 10);
    // The exit key is scripted without Edit, whose appended Enter would otherwise follow it; Show
    // rewrites the field each pass so no Clear is needed.
    Script(T("x") + Keys{c.key});  // x replaces the field (first key)
    tui::FieldResult r = tui::EditField(kFx, kFy, 10, kAttr, false);
    EXPECT_EQ(r.text, "x");
    EXPECT_EQ(r.exit, c.exit);
    EXPECT_EQ(tui::EndsEditing(r.exit), c.formEnd);
    EXPECT_EQ(r.exit == tui::ExitSave, c.formSave);
    // The cursor is left hidden whenever the editor returns.
    EXPECT_FALSE(con->CursorVisible());
  }
}

// A field of only blanks trims to the empty string.
TEST_F(FieldEditorTest, AllBlankFieldReturnsEmptyText) {
  Show("", 10);
  Script(Keys{kTab});
  tui::FieldResult r = tui::EditField(kFx, kFy, 10, kAttr, false);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.exit, tui::ExitNext);
}

// The shared insert mode decides both the editing behaviour and the cursor shape, and Ins changes
// it for every later field.
TEST_F(FieldEditorTest, InsKeyTogglesModeAndCursorShapeForTheWholeRun) {
  // The shape of the cursor while the editor waits for a key (it is hidden
  // while a key is handled, so the scan byte of an extended key is read with
  // the cursor off).
  std::vector<platform::CursorShape> seen;
  int hiddenReads = 0;
  // Right and Ins are extended keys read as two bytes, the second with the cursor hidden; Enter is
  // one byte. So three visible reads (first bytes of Right and Ins, then Enter) and two hidden
  // ones.
  con->onRead = [&](int) {
    if (con->CursorVisible()) seen.push_back(con->GetCursorShape());
    else ++hiddenReads;
  };
  // True because SetUp reset the editor state.
  EXPECT_TRUE(tui::FieldEditor().InsertMode);  // on at start
  Edit("abc", 5, Keys{kRight, kIns});
  using S = platform::CursorShape;
  // Underline while insert mode is on, Block once Ins has switched it off before the Enter read.
  EXPECT_EQ(seen, (std::vector<S>{S::Underline, S::Underline, S::Block}));
  EXPECT_EQ(hiddenReads, 2);
  EXPECT_FALSE(tui::FieldEditor().InsertMode);
  // The next field starts in overwrite mode with the block cursor.
  seen.clear();
  // In overwrite mode X replaces the b instead of pushing it right.
  Edit("abc", 5, Keys{kRight} + T("X"));
  EXPECT_EQ(seen.front(), S::Block);
  EXPECT_EQ(Cells(5), "aXc  ");
}

// The 200 z's fill 30 cells and the rest are ignored; after Home, inserting "abc" pushes three z's
// out of the right end, leaving 27.
TEST_F(FieldEditorTest, TypingIntoAFullFieldNeverGrowsIt) {
  tui::FieldEditor().InsertMode = true;
  std::string many(200, 'z');
  tui::FieldResult r = Edit("", 30, T(many) + Keys{kHome} + T("abc"));
  EXPECT_EQ(r.text, "abc" + std::string(27, 'z'));
  // The cell right of the field stays blank, so insertion never writes past the width.
  EXPECT_EQ(con->CharAt(kAbsX + 30, kAbsY), ' ');
}

// Bytes from the blank up, including 0xFF, are stored as typed; the _cp literal gives the
// console's byte values for the expected text.
TEST_F(FieldEditorTest, EveryByteFromBlankUpIsACharacter) {
  tui::FieldEditor().InsertMode = true;
  tui::FieldResult r = Edit("", 10, Keys{{0x20, false}, {0x84, false}, {0xE1, false}, {0xFF, false}});
  EXPECT_EQ(r.text, std::string(" ") + std::string("äß"_cp) + std::string(1, char(0xFF)));
}

// F1 reads two bytes, so read 3 is the key that closes the help; the hook takes its snapshot of
// the help window only then.
TEST_F(FieldEditorTest, HelpWindowInGermanAndEnglish) {
  struct L {
    tui::Language lang;
    std::string row2, row4, row6, row15;
  };
  const std::string right(1, char(0x1A)), down(1, char(0x19));
  const L langs[] = {
      {tui::Language::German, "Ctrl-" + right + ":        Wort rechts",
       std::string("Ctrl-T:        Wort rechts löschen"_cp), down + std::string(", TAB, Enter: nächstes Feld"_cp),
       std::string("Alt-BackSpace: Änderung im Feld zurücknehmen"_cp)},
      {tui::Language::English, "Ctrl-" + right + ":        Word right", "Ctrl-T:        Delete rigth word",
       down + ", TAB, Enter: next field", "Alt-BackSpace: Undo changes"},
  };
  for (const L& l : langs) {
    SCOPED_TRACE(int(l.lang));
    tui::SetLanguage(l.lang);
    int bars = 0;
    std::string order;
    // Each bar callback writes its own marker at row 25, so the test can tell which one was drawn
    // while the help was open and which after it closed.
    tui::FieldEditor().DrawContinueBar = [] { tui::WriteAbs(1, 25, "CONT", 0x1F); };
    tui::FieldEditor().DrawBarAfterHelp = [] { tui::WriteAbs(1, 25, "FORM", 0x1F); };
    std::string during;
    uint8_t helpAttr = 0, frame = 0, titleAttr = 0;
    std::string title, r2, r4, r6, r15, r16;
    con->onRead = [&](int n) {
      // Read 1 and 2: 0 and the scan of F1; read 3: the key that closes the help.
      if (n == 3) {
        ++bars;
        // The help window's frame starts at column 16, row 4; window row n sits on screen row 4 +
        // n and its text starts at column 18.
        frame = uint8_t(con->CharAt(16, 4));
        title = con->Text(37, 4, 7);
        titleAttr = con->AttrAt(37, 4);
        helpAttr = con->AttrAt(18, 6);
        r2 = con->Text(18, 6, int(l.row2.size()));
        r4 = con->Text(18, 8, int(l.row4.size()));
        r6 = con->Text(18, 10, int(l.row6.size()));
        r15 = con->Text(18, 19, int(l.row15.size()));
        // Row 16 of the window, the last inner row, 47 cells wide from column 17.
        r16 = con->Text(17, 20, 47);
        during = con->Text(1, 25, 4);
      }
    };
    con->reads = 0;
    Show("Meier", 30);
    std::vector<std::string> rowsBefore;
    // Rows 1 to 24 are kept so closing the help can be checked cell for cell.
    for (int y = 1; y <= 24; ++y) rowsBefore.push_back(con->RowText(y));
    con->Extended(keys::kF1);
    con->Key(' ');      // closes the help window
    con->Key('x');      // typed ahead: dropped with the help window
    con->Pause(10);     // later keys are not type-ahead
    con->Extended(keys::kEnd);  // the text is still there
    con->Key(keys::kEnter);
    tui::FieldResult r = tui::EditField(kFx, kFy, 30, kAttr, true);
    // The hook fired exactly once, so the help was open for a single read.
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(frame, 0xC9);
    EXPECT_EQ(title, "[Hilfe]");
    EXPECT_EQ(titleAttr, 0x5F);
    EXPECT_EQ(helpAttr, 0x5F);
    EXPECT_EQ(r2, l.row2);
    EXPECT_EQ(r4, l.row4);
    EXPECT_EQ(r6, l.row6);
    EXPECT_EQ(r15, l.row15);
    EXPECT_EQ(r16, std::string(47, ' '));
    EXPECT_EQ(during, "CONT");
    EXPECT_EQ(con->Text(1, 25, 4), "FORM");
    EXPECT_EQ(r.text, "Meier");
    // The help window and its shadow are gone, the cells below restored.
    for (int y = 1; y <= 24; ++y) EXPECT_EQ(con->RowText(y), rowsBefore[size_t(y - 1)]) << y;
    // These cells lie in the window's shadow, right of column 64 and below the frame's bottom row;
    // they must regain the clear attribute.
    EXPECT_EQ(con->AttrAt(65, 10), 0x1F);
    EXPECT_EQ(con->AttrAt(30, 22), 0x1F);
    // End after the help puts the cursor behind "Meier", offset 5, showing the dropped 'x' never
    // reached the field.
    EXPECT_EQ(CursorOffset(), 5);
    con->onRead = nullptr;
  }
}

// Every line of the help window, as the screen shows it (the arrows are the
// PC glyphs of bytes 0x18..0x1B), between the two sides of the frame.
TEST_F(FieldEditorTest, HelpWindowEveryRowInBothLanguages) {
  // Window rows 2 to 15, German in the first column and English in the second.
  const char* const rows[14][2] = {
      {"Ctrl-→:        Wort rechts", "Ctrl-→:        Word right"},
      {"Ctrl-←:        Wort links", "Ctrl-←:        Word left"},
      {"Ctrl-T:        Wort rechts löschen", "Ctrl-T:        Delete rigth word"},
      {"↑, Shift TAB:  letztes Feld", "↑, Shift TAB:  last field"},
      {"↓, TAB, Enter: nächstes Feld", "↓, TAB, Enter: next field"},
      {"Pos1:          Feld 1.Spalte", "Pos1:          1. column"},
      {"Ende:          Feld letzte Spalte", "Ende:          last column"},
      {"Alt-S,Ctrl-Ret:Ende und sichern", "Alt-S,Ctrl-Ret:Save and exit"},
      {"Esc:           Ende OHNE sichern", "Esc:           Exit WITHOUT save"},
      {"Alt-Y:         Feld löschen", "Alt-Y:         Delete field"},
      {"Alt-C:         (Copy) Feld in Pelk-Clipboard", "Alt-C:         (Copy) field to Pelk-Clipboard"},
      {"Alt-P:         (Paste) Pelk-Clipboard in Feld", "Alt-P:         (Paste) Pelk-Clipboard to field"},
      {"Einfg:         Überschreiben/Einfügen", "Einfg:         Insert mode on/off"},
      {"Alt-BackSpace: Änderung im Feld zurücknehmen", "Alt-BackSpace: Undo changes"},
  };
  // Columns 16 to 64 of a screen row as UTF-8 glyphs.
  auto span = [&](int y) {
    std::string out;
    // Each byte is turned into its glyph and appended as UTF-8 so the row can be compared with the
    // literals above.
    for (int x = 16; x <= 64; ++x) platform::AppendUtf8(out, platform::GlyphOf(uint8_t(con->CharAt(x, y))));
    return out;
  };
  // Counts code points by skipping UTF-8 continuation bytes, so "Ctrl-→" counts 6 cells though the
  // arrow takes three bytes.
  auto cells = [](std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  // An inner row with no text: the two frame sides around 47 blanks.
  const std::string empty = "║" + std::string(47, ' ') + "║";
  for (int lang = 0; lang < 2; ++lang) {
    SCOPED_TRACE(lang);
    tui::SetLanguage(lang ? tui::Language::English : tui::Language::German);
    std::vector<std::string> shown;  // window rows 1 to 16 (screen rows 5 to 20)
    int otherAttrs = 0;
    con->onRead = [&](int n) {
      if (n != 3) return;  // 0 and the scan of F1, then the key that closes the help
      for (int y = 5; y <= 20; ++y) {
        shown.push_back(span(y));
        // Counts cells between the frame sides, and the sides themselves, that are not in the help
        // colour 0x5F.
        for (int x = 16; x <= 64; ++x) otherAttrs += con->AttrAt(x, y) != 0x5F;
      }
    };
    con->reads = 0;
    Show("Meier", 30);
    con->Extended(keys::kF1);
    con->Key(' ');
    con->Pause(10);
    con->Key(keys::kEnter);
    tui::EditField(kFx, kFy, 30, kAttr, true);
    con->onRead = nullptr;
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[0], empty);
    for (int r = 2; r <= 15; ++r) {
      const std::string line = rows[r - 2][lang];
      // Each row is a frame side, one blank, the text, blanks up to 46 cells and the other side: a
      // 26-cell line gets 20 blanks.
      EXPECT_EQ(shown[size_t(r - 1)], "║ " + line + std::string(size_t(46 - cells(line)), ' ') + "║")
          << "row " << r;
    }
    EXPECT_EQ(shown[15], empty);
    EXPECT_EQ(otherAttrs, 0);
  }
}

// Without help enabled F1 is read and ignored: nothing is drawn at the help frame's corner and no
// window is opened.
TEST_F(FieldEditorTest, F1WithoutHelpIsIgnored) {
  Show("Meier", 30);
  con->Extended(keys::kF1);
  con->Key(keys::kEnter);
  tui::FieldResult r = tui::EditField(kFx, kFy, 30, kAttr, false);
  EXPECT_EQ(r.text, "Meier");
  EXPECT_EQ(con->CharAt(16, 4), ' ');
  EXPECT_EQ(tui::WindowDepth(), 0);
}

TEST_F(FieldEditorTest, WidthOneFieldSurvivesEveryKey) {
  // The smallest field: Left from behind the last column must not go below 0.
  tui::FieldEditor().InsertMode = false;
  // Every key is tried on a field whose only column is both the first and the last.
  tui::FieldResult r = Edit("a", 1, Keys{kEnd, kLeft, kLeft, kBackspace, kBackspace, kCtrlRight, kCtrlLeft, kDel} + T("q"));
  EXPECT_EQ(CursorOffset(), 0);
  EXPECT_EQ(r.text.size(), 1u);
}

}  // namespace
