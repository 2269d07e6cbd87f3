// Hot-key markup, message boxes, info boxes, yes/no questions, the beep and
// the dialog settings.
#include <gtest/gtest.h>

#include <functional>

#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "support/default_colors.h"
#include "support/tui_screen_fixture.h"

namespace {

using namespace platform::literals;
using tui::Language;

using testcolors::kDialog, testcolors::kAccent;

class Hotkeys : public tuitest::ScreenTest {};

// Marks of the cells from (x, y): 'H' highlighted, 'n' normal attribute.
std::string Marks(const platform::VirtualConsole& con, int x, int y, int n, uint8_t hi) {
  std::string out;
  // A cell counts as highlighted only when its attribute equals hi exactly.
  for (int i = 0; i < n; ++i) out += con.AttrAt(x + i, y) == hi ? 'H' : 'n';
  return out;
}

// A caret highlights the character before it and is not shown itself, so A^l^t^-^S^ marks the five
// cells of Alt-S. A caret at the very start has no character before it and is printed as it is.
TEST_F(Hotkeys, WriteHotkeysShowsVisibleCharactersAndHighlights) {
  struct Case {
    std::string_view markup, shown, marks;
  } cases[] = {
      {"A^l^t^-^S^ Save and exit", "Alt-S Save and exit", "HHHHHnnnnnnnnnnnnnn"},
      {"E^s^c^ Zurück"_cp, "Esc Zurück"_cp, "HHHnnnnnnn"},
      {"1^.^.^7^ Goto marked address", "1..7 Goto marked address", "HHHHnnnnnnnnnnnnnnnnnnnn"},
      {"*^ = nicht bundeseinheitlicher Feiertag", "* = nicht bundeseinheitlicher Feiertag",
       "Hnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
      // A caret first, before a letter, is an ordinary character.
      {"^A^b", "^Ab", "nHn"},
      {"^ab", "^ab", "nnn"},
      // A marked caret and a marked blank.
      {"x^^^ ^y", "x^ y", "HHHn"},
      {"\x18^/\x19^ letzte", "\x18/\x19 letzte", "HnHnnnnnnn"},
      // A caret at the end has nothing to mark.
      {"ab^c^", "abc", "nHH"},
      {"a^", "a", "H"},
      {"^", "^", "n"},
  };
  ASSERT_TRUE(tui::SetTextWindow(1, 24, 80, 25));
  tui::SetTextAttr(0x1F);
  // Each case starts on a '.' screen, so the cell after the shown text proves that nothing more
  // was written. HotkeyCells must report the same width.
  for (const Case& c : cases) {
    con->Clear(0x07, '.');
    tui::WriteHotkeys(2, 1, c.markup, 0x1E);
    int n = int(c.shown.size());
    EXPECT_EQ(tui::HotkeyCells(c.markup), n) << c.markup;
    EXPECT_EQ(con->Text(2, 24, n), c.shown) << c.markup;
    EXPECT_EQ(con->CharAt(2 + n, 24), '.') << c.markup;
    EXPECT_EQ(Marks(*con, 2, 24, n, 0x1E), c.marks) << c.markup;
    for (int i = 0; i < n; ++i)
      if (c.marks[size_t(i)] == 'n') {
        // Unmarked cells take TextAttr, 0x1F, not the console's 0x07.
        EXPECT_EQ(con->AttrAt(2 + i, 24), 0x1F) << c.markup;
      }
  }
  EXPECT_EQ(con->CursorX(), 1) << "cell writes do not move the cursor";
  EXPECT_EQ(con->CursorY(), 24);
}

// Unlike WriteHotkeys, the centred form writes through cursor output in the window's TextAttr and
// puts TextAttr back afterwards. The cursor ends just past the text, at 15 + 11 = 26.
TEST_F(Hotkeys, CenteredLineStartsAtTheComputedColumn) {
  tui::OpenWindow(20, 10, 60, 16, kDialog);
  tui::WriteHotkeysCentered(4, "[J^]a [N^]ein", kAccent);
  // w = 38, 11 visible characters: column 20 - 5 = 15 of the inside.
  EXPECT_EQ(con->Text(35, 14, 11), "[J]a [N]ein");
  EXPECT_EQ(con->CharAt(34, 14), ' ');
  EXPECT_EQ(Marks(*con, 35, 14, 11, kAccent), "nHnnnnHnnnn");
  EXPECT_EQ(con->AttrAt(35, 14), kDialog);
  EXPECT_EQ(tui::TextAttr(), kDialog) << "TextAttr restored";
  EXPECT_EQ(tui::WhereX(), 26) << "written by cursor output";

  tui::WriteHotkeysCentered(2, "[Y^]es [N^]o", kAccent);  // 10 visible: 20 - 5
  EXPECT_EQ(con->Text(35, 12, 10), "[Y]es [N]o");
  EXPECT_EQ(Marks(*con, 35, 12, 10, kAccent), "nHnnnnnHnn");

  // The visible length for centring counts every caret as removed.
  tui::WriteHotkeysCentered(3, "^A^b", kAccent);  // 2 for centring, 3 cells shown
  // With 2 counted, the start is 20 - 1 = 19 of the inside, screen column 39, though all three
  // cells are written.
  EXPECT_EQ(con->Text(39, 13, 3), "^Ab");
}

// Text wider than the inside starts at the window's first column and is cut at its right edge,
// column 40, so column 41 keeps its '.'.
TEST_F(Hotkeys, TooWideCenteredLineStartsAtTheLeftEdge) {
  con->Clear(0x07, '.');
  ASSERT_TRUE(tui::SetTextWindow(31, 5, 40, 8));  // w = 9
  tui::SetTextAttr(0x3F);
  tui::WriteHotkeysCentered(1, "A^bcdefghijklmnopqrstuvwxyz", kAccent);
  EXPECT_EQ(con->Text(31, 5, 10), "Abcdefghij");
  EXPECT_EQ(con->CharAt(30, 5), '.');
  EXPECT_EQ(con->CharAt(41, 5), '.');
}

// Boxes left open by RunUntilKey are closed by the base fixture's CloseAllWindows in TearDown.
class Dialogs : public tuitest::ScreenTest {
 protected:
  // Runs f until it wants a key the script does not have: the box is then
  // still on the screen.
  void RunUntilKey(const std::function<void()>& f) { EXPECT_THROW(f(), platform::ScriptExhausted); }
};

// With no corners given, the box spans columns 20..60 from row 10. The title is centred in the top
// border, the line is padded to the 39-cell inside in the dialog colour, and the prompt sits two
// rows under the last line in the accent colour.
TEST_F(Dialogs, MessageBoxLayoutOneLine) {
  RunUntilKey([] { tui::MessageBox("[Fehler]", {"Datei nicht gefunden"}, true); });
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_EQ(con->Text(36, 10, 8), "[Fehler]");
  EXPECT_EQ(con->AttrAt(20, 10), kDialog);
  // Line on window row 2, prompt on row 4.
  EXPECT_EQ(con->Text(21, 12, 39), "         Datei nicht gefunden          ");
  EXPECT_EQ(con->AttrAt(30, 12), kDialog);
  EXPECT_EQ(con->Text(30, 14, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(30, 14), kAccent);
  EXPECT_EQ(con->beeps(), 1) << "the error beeps before the wait";
}

// The given corners are the frame, so the text window is the inside, 11..69 by 6..11. Three lines
// on rows 2..4 push the prompt to row 6, and each line is centred on column 30 of the inside.
TEST_F(Dialogs, MessageBoxLayoutSeveralLinesAndOwnCorners) {
  tui::SetLanguage(Language::English);
  std::vector<std::string> lines = {"one", "two", "three"};
  RunUntilKey([&] { tui::MessageBox("[Info]", lines, false, 10, 5, 70, 12); });
  ASSERT_TRUE(tui::TextWindow() == (tui::Rect{11, 6, 69, 11}));
  EXPECT_EQ(tui::ReadScreenText(29, 2, 3), "one");   // w = 58: 30 - 1
  EXPECT_EQ(tui::ReadScreenText(29, 3, 3), "two");
  EXPECT_EQ(tui::ReadScreenText(28, 4, 5), "three");
  EXPECT_EQ(tui::ReadScreenText(18, 6, 25), "Press any key to continue");
  EXPECT_EQ(con->beeps(), 0) << "notices do not beep";
}

// The wait takes one of the three keys typed together and drops the rest, so none is left. Closing
// the box brings back every cell it covered.
TEST_F(Dialogs, MessageBoxWaitsClosesAndDropsTypeAhead) {
  FillPattern();
  auto before = Snapshot();
  con->Type("xyz");
  tui::MessageBox("[Achtung]", {"Zeile 1", "Zeile 2"});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(con->PendingScript(), 0u);
}

TEST_F(Dialogs, NoBeepWithSoundOff) {
  tui::SetSoundOn(false);
  con->Type("x");
  con->Pause(1);  // N comes after the box dropped the type-ahead
  con->Type("N");
  tui::MessageBox("[Fehler]", {"x"}, true);
  tui::OpenWindow(20, 10, 60, 16, kDialog);
  // With N the question answers no and closes the window opened for it.
  EXPECT_FALSE(tui::AskYesNo());
  tui::Beep();
  EXPECT_EQ(con->beeps(), 0);

  tui::SetSoundOn(true);
  con->Type("x");
  con->Pause(1);  // N comes after the box dropped the type-ahead
  con->Type("N");
  tui::MessageBox("[Fehler]", {"x"}, true);
  tui::OpenWindow(20, 10, 60, 16, kDialog);
  EXPECT_FALSE(tui::AskYesNo());
  tui::Beep();
  // With sound on there are three beeps: the error box, the question and Beep itself.
  EXPECT_EQ(con->beeps(), 3);
}

// InfoBox pauses through the clock's Sleep, so this clock records the screen at that moment. Its
// onSleep is called unconditionally, so it must be set before the box runs.
TEST_F(Dialogs, InfoBoxLayout) {
  // A clock that looks at the screen when the box pauses.
  struct PeekClock : platform::Clock {
    std::function<void()> onSleep;
    int64_t now = 0;
    int64_t MonotonicMs() override { return now; }
    platform::LocalTime Local() override { return {}; }
    void Sleep(int ms, const std::atomic<bool>*) override {
      onSleep();
      now += ms;
    }
    void WakeSleepers() override {}
  };
  auto clock = std::make_unique<PeekClock>();
  std::string row, prompt;
  uint8_t attr = 0;
  int depth = 0;
  clock->onSleep = [&] {
    row = con->Text(21, 12, 39);
    attr = con->AttrAt(33, 12);
    depth = tui::WindowDepth();
  };
  PeekClock* peek = clock.get();
  platform::SetClock(std::move(clock));
  FillPattern();
  auto before = Snapshot();
  tui::InfoBox("[Sound]", "Sound ist jetzt AUS");
  // The line is padded to the full 39-cell inside and shown in the accent colour. The pause is
  // exactly the fixture's 600 ms message delay, and afterwards the box is gone.
  EXPECT_EQ(row, "          Sound ist jetzt AUS          ");
  EXPECT_EQ(attr, kAccent);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(peek->now, 600);
  EXPECT_EQ(Snapshot(), before);
}

// Delays of 0 and 1 are matched exactly too. InfoBox reads no key, so k stays pending, and
// FlushKeys clears it before the next round.
TEST_F(Dialogs, InfoBoxPausesExactlyTheMessageDelayAndReadsNoKeys) {
  for (int delay : {0, 1, 600, 3000}) {
    tui::SetMessageDelay(delay);
    con->Type("k");
    int64_t start = platform::NowMs();
    tui::InfoBox("[x]", "text");
    EXPECT_EQ(platform::NowMs() - start, delay);
    EXPECT_EQ(tui::WindowDepth(), 0);
    EXPECT_EQ(con->PendingScript(), 1u) << "the key stays for the caller";
    tui::FlushKeys();
  }
}

struct YesNoCase {
  Language language;
  bool germanOnly;
  std::string keys;   // typed in this order; the script must not run dry
  bool yes;
  size_t keysLeft;    // keys still unread afterwards
};

class YesNo : public tuitest::ScreenTest, public ::testing::WithParamInterface<YesNoCase> {};

// Each case opens a window over the pattern. AskYesNo closes that window itself and beeps once per
// question.
TEST_P(YesNo, AnswerAndKeysRead) {
  const YesNoCase& c = GetParam();
  tui::SetLanguage(c.language);
  FillPattern();
  auto before = Snapshot();
  tui::OpenWindow(20, 10, 60, 16, kDialog, "[Frage]");
  con->Type(c.keys);
  EXPECT_EQ(tui::AskYesNo(4, c.germanOnly), c.yes) << c.keys;
  EXPECT_EQ(con->PendingScript(), c.keysLeft) << c.keys;
  EXPECT_EQ(Snapshot(), before) << "window closed";
  EXPECT_EQ(tui::WindowDepth(), 0);
  EXPECT_EQ(con->beeps(), 1);
}

// Keys that are no answer are skipped one by one, and Esc counts as no. Whatever follows the
// answer stays unread, as the case \rJn leaves n and the English Esc case leaves y behind.
INSTANTIATE_TEST_SUITE_P(
    Rules, YesNo,
    ::testing::Values(
        // German: J and N, either case; Y is not an answer.
        YesNoCase{Language::German, false, "J", true, 0},
        YesNoCase{Language::German, false, "j", true, 0},
        YesNoCase{Language::German, false, "n", false, 0},
        YesNoCase{Language::German, false, "\x1B", false, 0},
        YesNoCase{Language::German, false, "yYxJ", true, 0},
        YesNoCase{Language::German, false, "y N", false, 0},
        YesNoCase{Language::German, false, "\rJn", true, 1},
        // English, two-language question: Y counts as J; J still answers yes.
        YesNoCase{Language::English, false, "y", true, 0},
        YesNoCase{Language::English, false, "Y", true, 0},
        YesNoCase{Language::English, false, "J", true, 0},
        YesNoCase{Language::English, false, "qN", false, 0},
        YesNoCase{Language::English, false, "\x1By", false, 1},
        // German-only question in English: only J is yes.
        YesNoCase{Language::English, true, "yj", true, 0},
        YesNoCase{Language::English, true, "Yn", false, 0},
        YesNoCase{Language::German, true, "yJ", true, 0}));

class YesNoScreen : public tuitest::ScreenTest {};

// The German-only flag shows the German answer line whatever the language. The line is centred on
// window row 4, as WriteHotkeysCentered places it.
TEST_F(YesNoScreen, AnswerLineByLanguage) {
  struct Case {
    Language language;
    bool germanOnly;
    std::string line, marks;
  } cases[] = {
      {Language::German, false, "[J]a [N]ein", "nHnnnnHnnnn"},
      {Language::English, false, "[Y]es [N]o", "nHnnnnnHnn"},
      {Language::English, true, "[J]a [N]ein", "nHnnnnHnnnn"},
      {Language::German, true, "[J]a [N]ein", "nHnnnnHnnnn"},
  };
  for (const Case& c : cases) {
    tui::SetLanguage(c.language);
    tui::OpenWindow(20, 10, 60, 16, kDialog);
    EXPECT_THROW(tui::AskYesNo(4, c.germanOnly), platform::ScriptExhausted);
    // Inside column 15 = screen column 35, window row 4 = screen row 14.
    EXPECT_EQ(con->Text(35, 14, int(c.line.size())), c.line);
    EXPECT_EQ(Marks(*con, 35, 14, int(c.line.size()), kAccent), c.marks);
    tui::CloseAllWindows();
  }
}

TEST_F(YesNoScreen, ExtraYesKeyAndOtherExtendedKeys) {
  tui::OpenWindow(20, 10, 60, 16, kDialog);
  con->Extended(keys::kUp);  // ignored, scan code included (0x48 is 'H')
  con->Extended(keys::kDel);
  // The third argument adds an extended yes key: Del answers yes once Up has been passed over, and
  // neither key leaves its scan code behind.
  EXPECT_TRUE(tui::AskYesNo(4, false, keys::kDel));
  EXPECT_EQ(con->PendingScript(), 0u);

  tui::OpenWindow(20, 10, 60, 16, kDialog);
  con->Extended(keys::kDel);
  con->Extended(keys::kAltN);  // the scan code of N is not the letter N
  con->Type("n");
  // Without the extra key, Del is ignored like any other extended key, so the typed n gives the
  // answer.
  EXPECT_FALSE(tui::AskYesNo());
  EXPECT_EQ(con->PendingScript(), 0u);
}

// This test has no fixture, so it puts back German and the 600 ms delay itself. A key prompt is
// kept to 30 characters, and a negative delay is stored as 0.
TEST(DialogSettings, LanguageAndKeyPrompt) {
  tui::SetLanguage(Language::German);
  EXPECT_FALSE(tui::English());
  EXPECT_EQ(tui::KeyPrompt(), "Weiter mit 'ner Taste");
  EXPECT_EQ(tui::ByLanguage("Zurück"_cp, "Back"), "Zurück"_cp);
  tui::SetLanguage(Language::English);
  EXPECT_TRUE(tui::English());
  EXPECT_EQ(tui::CurrentLanguage(), Language::English);
  EXPECT_EQ(tui::KeyPrompt(), "Press any key to continue");
  EXPECT_EQ(tui::ByLanguage("Zurück"_cp, "Back"), "Back");
  tui::SetKeyPrompt("0123456789012345678901234567890123456789");
  EXPECT_EQ(tui::KeyPrompt().size(), 30u);
  tui::SetLanguage(Language::German);
  tui::SetMessageDelay(-5);
  EXPECT_EQ(tui::MessageDelay(), 0);
  tui::SetMessageDelay(600);
}

// Only lowercase ASCII letters and three bytes above 0x7F change: 0x84, 0x94 and 0x81 map to 0x8E,
// 0x99 and 0x9A. 0x82, 0xE1, kExtended, Esc and the characters next to the letters stay as they
// are.
TEST(DialogSettings, UpKey) {
  struct Case {
    uint8_t in, out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'j', 'J'}, {'1', '1'}, {' ', ' '},
               {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x8E, 0x8E}, {0xE1, 0xE1},
               {0x82, 0x82}, {keys::kExtended, keys::kExtended}, {keys::kEsc, keys::kEsc}, {'{', '{'}, {'`', '`'}};
  for (const Case& c : cases) EXPECT_EQ(tui::UpKey(c.in), c.out) << int(c.in);
}

}  // namespace
