// The key decoder: what each terminal family sends, turned into PC keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/key_decoder.h"

namespace platform {
namespace {

// Modifier bits for the helpers below, combined with |.
enum { S = 1, C = 2, A = 4 };

// Ch builds a character key with scan 0, Ex an extended key with ch 0; the modifier flags come
// from the bit mask.
KeyEvent Ch(uint8_t ch, int mods = 0) { return KeyEvent{ch, 0, bool(mods & S), bool(mods & C), bool(mods & A)}; }
KeyEvent Ex(uint8_t scan, int mods = 0) { return KeyEvent{0, scan, bool(mods & S), bool(mods & C), bool(mods & A)}; }

// Renders keys as text so that a mismatch prints readably, for example "ch 61 " for 'a', with
// modifiers in the fixed order +S+C+A.
std::string Show(const std::vector<KeyEvent>& keys) {
  std::string out;
  char buf[48];
  for (const KeyEvent& k : keys) {
    // A key with a nonzero ch shows only ch, so its scan takes no part in the comparison.
    std::snprintf(buf, sizeof buf, "%s%02X%s%s%s ", k.ch ? "ch " : "ext ", k.ch ? k.ch : k.scan,
                  k.shift ? "+S" : "", k.ctrl ? "+C" : "", k.alt ? "+A" : "");
    out += buf;
  }
  return out;
}

// Feeds the bytes and, when asked, lets the escape time pass at the end.
std::vector<KeyEvent> Decode(std::string_view bytes, bool timeout = true, uint8_t erase = 0x7F) {
  // The erase byte decides which of 0x7F and 0x08 counts as plain Backspace and which as
  // Ctrl-Backspace.
  KeyDecoder d(erase);
  d.Feed(bytes);
  // Timeout stands in for the escape delay passing: a lone ESC or an unfinished sequence at the
  // end is resolved instead of being held back.
  if (timeout && d.Waiting()) d.Timeout();
  std::vector<KeyEvent> out;
  while (d.HasKey()) out.push_back(d.Next());
  return out;
}

// One decoding case: the bytes the terminal sends and the keys expected, in order.
struct Case {
  const char* name;
  std::string input;
  std::vector<KeyEvent> keys;
};

// Each case runs on a fresh decoder with the escape delay passed at the end, so no state carries
// over from one case to the next.
void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<KeyEvent> got = Decode(c.input);
    EXPECT_EQ(Show(got), Show(c.keys)) << c.name;
  }
}

// The modifier parameter is one plus a bit mask with Shift 1, Alt 2, Ctrl 4, so 2 is Shift, 3 Alt,
// 5 Ctrl and 8 all three. Function keys and Ctrl or Alt arrows get their own scans, while a
// shifted arrow, Home, End or Del keeps the plain scan and only sets the flag.
TEST(KeyDecoder, XtermAndVte) {
  RunTable({
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ex(keys::kF1), Ex(keys::kF2), Ex(keys::kF3), Ex(keys::kF4)}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {Ex(keys::kF5), Ex(keys::kF6), Ex(keys::kF7), Ex(keys::kF8), Ex(keys::kF9), Ex(keys::kF10), Ex(keys::kF11), Ex(keys::kF12)}},
      {"Shift-F1 Ctrl-F1 Alt-F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {Ex(keys::ShiftF(1), S), Ex(keys::CtrlF(1), C), Ex(keys::AltF(1), A)}},
      {"Shift/Ctrl/Alt-F10", "\x1b[21;2~\x1b[21;5~\x1b[21;3~", {Ex(keys::ShiftF(10), S), Ex(keys::CtrlF(10), C), Ex(keys::AltF(10), A)}},
      {"Ctrl-F9", "\x1b[20;5~", {Ex(keys::CtrlF(9), C)}},
      {"Shift-F2 Shift-F6", "\x1b[1;2Q\x1b[17;2~", {Ex(keys::ShiftF(2), S), Ex(keys::ShiftF(6), S)}},
      {"F11/F12 with modifiers", "\x1b[23;2~\x1b[24;5~\x1b[23;3~", {Ex(keys::kShiftF11, S), Ex(keys::kCtrlF12, C), Ex(keys::kAltF11, A)}},
      {"old VTE SS3 1;5P", "\x1bO1;5P\x1bO2Q", {Ex(keys::CtrlF(1), C), Ex(keys::ShiftF(2), S)}},
      {"arrows CSI and SS3", "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD",
       {Ex(keys::kUp), Ex(keys::kDown), Ex(keys::kRight), Ex(keys::kLeft), Ex(keys::kUp), Ex(keys::kLeft)}},
      {"Ctrl-Left/Right", "\x1b[1;5D\x1b[1;5C", {Ex(keys::kCtrlLeft, C), Ex(keys::kCtrlRight, C)}},
      {"Shift-Up keeps the scan", "\x1b[1;2A", {Ex(keys::kUp, S)}},
      {"Alt-Up", "\x1b[1;3A", {Ex(keys::kAltUp, A)}},
      {"Home End CSI and SS3", "\x1b[H\x1b[F\x1bOH\x1bOF", {Ex(keys::kHome), Ex(keys::kEnd), Ex(keys::kHome), Ex(keys::kEnd)}},
      {"Ctrl-Home Ctrl-End", "\x1b[1;5H\x1b[1;5F", {Ex(keys::kCtrlHome, C), Ex(keys::kCtrlEnd, C)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Ex(keys::kIns), Ex(keys::kDel), Ex(keys::kPgUp), Ex(keys::kPgDn)}},
      {"Ctrl-PgUp Ctrl-PgDn Shift-Del", "\x1b[5;5~\x1b[6;5~\x1b[3;2~", {Ex(keys::kCtrlPgUp, C), Ex(keys::kCtrlPgDn, C), Ex(keys::kDel, S)}},
      {"Shift-Tab", "\x1b[Z", {Ex(keys::kShiftTab, S)}},
      {"all three modifiers: Alt wins the scan", "\x1b[1;8P", {Ex(keys::AltF(1), S | C | A)}},
      {"SS3 Down Right in application mode", "\x1bOB\x1bOC", {Ex(keys::kDown), Ex(keys::kRight)}},
      {"Ctrl-Up Ctrl-Down", "\x1b[1;5A\x1b[1;5B", {Ex(keys::kCtrlUp, C), Ex(keys::kCtrlDown, C)}},
      {"Alt-Down Alt-Left Alt-Right", "\x1b[1;3B\x1b[1;3D\x1b[1;3C", {Ex(keys::kAltDown, A), Ex(keys::kAltLeft, A), Ex(keys::kAltRight, A)}},
      {"Alt-Home Alt-End", "\x1b[1;3H\x1b[1;3F", {Ex(keys::kAltHome, A), Ex(keys::kAltEnd, A)}},
      {"Ctrl/Alt Ins and Del", "\x1b[2;5~\x1b[3;5~\x1b[2;3~\x1b[3;3~", {Ex(keys::kCtrlIns, C), Ex(keys::kCtrlDel, C), Ex(keys::kAltIns, A), Ex(keys::kAltDel, A)}},
      {"Alt-PgUp Alt-PgDn", "\x1b[5;3~\x1b[6;3~", {Ex(keys::kAltPgUp, A), Ex(keys::kAltPgDn, A)}},
      {"Shift/Ctrl/Alt F3 F4 with CSI 1;m", "\x1b[1;2R\x1b[1;5S\x1b[1;3R", {Ex(keys::ShiftF(3), S), Ex(keys::CtrlF(4), C), Ex(keys::AltF(3), A)}},
      {"Ctrl-F12 Alt-F12 Shift-F12", "\x1b[24;5~\x1b[24;3~\x1b[24;2~", {Ex(keys::kCtrlF12, C), Ex(keys::kAltF12, A), Ex(keys::kShiftF12, S)}},
      {"Ctrl-F11", "\x1b[23;5~", {Ex(keys::kCtrlF11, C)}},
  });
}

// The Linux console sends F1 to F5 as ESC [ [ and a letter; 25 to 34, skipping 27 and 30, are read
// as Shift-F3 to Shift-F10; and ESC Tab is taken as Shift-Tab, not as Alt-Tab.
TEST(KeyDecoder, TmuxScreenAndLinuxConsole) {
  RunTable({
      {"tmux Home/End", "\x1b[1~\x1b[4~", {Ex(keys::kHome), Ex(keys::kEnd)}},
      {"tmux F1 with Ctrl", "\x1b[1;5P", {Ex(keys::CtrlF(1), C)}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Ex(keys::kF1), Ex(keys::kF2), Ex(keys::kF3), Ex(keys::kF4), Ex(keys::kF5)}},
      {"Linux console F6 F12", "\x1b[17~\x1b[24~", {Ex(keys::kF6), Ex(keys::kF12)}},
      {"Linux console F13-F20 as Shift-F3..F10", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {Ex(keys::ShiftF(3), S), Ex(keys::ShiftF(4), S), Ex(keys::ShiftF(5), S), Ex(keys::ShiftF(6), S), Ex(keys::ShiftF(7), S), Ex(keys::ShiftF(8), S), Ex(keys::ShiftF(9), S), Ex(keys::ShiftF(10), S)}},
      {"Linux console Shift-Tab as ESC TAB", "\x1b\t", {Ex(keys::kShiftTab, S)}},
      {"screen/tmux F1-F4 SS3", "\x1bOP\x1bOS", {Ex(keys::kF1), Ex(keys::kF4)}},
      {"tmux Home/End with modifiers", "\x1b[1;5H\x1b[1;2F", {Ex(keys::kCtrlHome, C), Ex(keys::kEnd, S)}},
      {"Linux console arrows Ins Del PgUp PgDn", "\x1b[A\x1b[D\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {Ex(keys::kUp), Ex(keys::kLeft), Ex(keys::kIns), Ex(keys::kDel), Ex(keys::kPgUp), Ex(keys::kPgDn)}},
      {"Linux console Backspace", "\x7f", {Ch(keys::kBackspace)}},
  });
}

// rxvt marks modifiers by the final byte rather than a parameter: "$" Shift, "^" Ctrl, "@" Ctrl
// and Shift; lower-case finals after "[" mean shifted arrows and after "O" Ctrl arrows, and a
// doubled ESC adds Alt.
TEST(KeyDecoder, Rxvt) {
  RunTable({
      {"F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {Ex(keys::kF1), Ex(keys::kF2), Ex(keys::kF3), Ex(keys::kF4)}},
      {"Shift-F11/F12 with $", "\x1b[23$\x1b[24$", {Ex(keys::kShiftF11, S), Ex(keys::kShiftF12, S)}},
      {"Ctrl-F1 Ctrl-F10 with ^", "\x1b[11^\x1b[21^", {Ex(keys::CtrlF(1), C), Ex(keys::CtrlF(10), C)}},
      {"Ctrl-Shift-F2 with @", "\x1b[12@", {Ex(keys::CtrlF(2), S | C)}},
      {"Home End", "\x1b[7~\x1b[8~", {Ex(keys::kHome), Ex(keys::kEnd)}},
      {"Shift-Home Ctrl-End", "\x1b[7$\x1b[8^", {Ex(keys::kHome, S), Ex(keys::kCtrlEnd, C)}},
      {"Ctrl-PgUp Shift-Del", "\x1b[5^\x1b[3$", {Ex(keys::kCtrlPgUp, C), Ex(keys::kDel, S)}},
      {"Shift arrows", "\x1b[a\x1b[d", {Ex(keys::kUp, S), Ex(keys::kLeft, S)}},
      {"Ctrl arrows", "\x1bOd\x1bOc\x1bOa", {Ex(keys::kCtrlLeft, C), Ex(keys::kCtrlRight, C), Ex(keys::kCtrlUp, C)}},
      {"Alt arrows ESC ESC [", "\x1b\x1b[A\x1b\x1b[D", {Ex(keys::kAltUp, A), Ex(keys::kAltLeft, A)}},
      {"Shift-F3..F10", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {Ex(keys::ShiftF(3), S), Ex(keys::ShiftF(4), S), Ex(keys::ShiftF(5), S), Ex(keys::ShiftF(6), S), Ex(keys::ShiftF(7), S), Ex(keys::ShiftF(8), S), Ex(keys::ShiftF(9), S), Ex(keys::ShiftF(10), S)}},
      {"Ctrl-F11 Ctrl-F12 with ^", "\x1b[23^\x1b[24^", {Ex(keys::kCtrlF11, C), Ex(keys::kCtrlF12, C)}},
      {"F5 F12", "\x1b[15~\x1b[24~", {Ex(keys::kF5), Ex(keys::kF12)}},
      {"Shift arrows b c", "\x1b[b\x1b[c", {Ex(keys::kDown, S), Ex(keys::kRight, S)}},
      {"Ctrl-Down", "\x1bOb", {Ex(keys::kCtrlDown, C)}},
      {"Ins Del PgUp PgDn with Ctrl ^ and Shift $", "\x1b[2^\x1b[3^\x1b[6^\x1b[5$", {Ex(keys::kCtrlIns, C), Ex(keys::kCtrlDel, C), Ex(keys::kCtrlPgDn, C), Ex(keys::kPgUp, S)}},
      {"Ctrl-Shift Home with @", "\x1b[7@", {Ex(keys::kCtrlHome, S | C)}},
      {"Shift-Tab", "\x1b[Z", {Ex(keys::kShiftTab, S)}},
  });
}

// The number is a Unicode code point: Alt with a letter or digit becomes its Alt scan, Ctrl with a
// letter its control byte with the Ctrl flag, and Ctrl with Alt on a non-letter is taken as AltGr
// and gives the bare character. Sub-parameters after ":" are ignored, except that event type 3, a
// release, drops the key. Replies from the terminal produce no keys.
TEST(KeyDecoder, ModifyOtherKeysAndKitty) {
  RunTable({
      {"mOK Alt-x", "\x1b[27;3;120~", {Ex(keys::kAltX, A)}},
      {"mOK Ctrl-Enter", "\x1b[27;5;13~", {Ch(keys::kCtrlEnter, C)}},
      {"mOK Shift-Tab", "\x1b[27;2;9~", {Ex(keys::kShiftTab, S)}},
      {"mOK Ctrl-a", "\x1b[27;5;97~", {Ch(keys::kCtrlA, C)}},
      {"mOK Alt-Backspace", "\x1b[27;3;127~", {Ex(keys::kAltBackspace, A)}},
      {"formatOtherKeys Alt-x", "\x1b[120;3u", {Ex(keys::kAltX, A)}},
      {"kitty Esc", "\x1b[27u", {Ch(keys::kEsc)}},
      {"kitty Ctrl-Enter", "\x1b[13;5u", {Ch(keys::kCtrlEnter, C)}},
      {"kitty Alt-1 and Alt-0", "\x1b[49;3u\x1b[48;3u", {Ex(keys::AltDigit(1), A), Ex(keys::AltDigit(0), A)}},
      {"kitty Alt-X shifted", "\x1b[120;4u", {Ex(keys::kAltX, S | A)}},
      {"kitty Ctrl-Backspace", "\x1b[127;5u", {Ch(keys::kBackspace, C)}},
      {"kitty Alt-y is scan 15", "\x1b[121;3u", {Ex(keys::kAltY, A)}},
      {"kitty masks Caps Lock and Num Lock", "\x1b[120;195u", {Ex(keys::kAltX, A)}},  // 1 + 2 + 64 + 128
      {"kitty sub-parameters", "\x1b[97:65;5u", {Ch(keys::kCtrlA, C)}},
      {"kitty key release dropped", "\x1b[97;5:3u", {}},
      {"kitty ä with Alt", "\x1b[228;3u", {Ch(0x84, A)}},
      {"AltGr reported as Ctrl+Alt gives the character", "\x1b[27;7;92~\x1b[64;7u", {Ch('\\'), Ch('@')}},
      {"Ctrl+Alt+letter stays Alt + scan", "\x1b[27;7;120~", {Ex(keys::kAltX, C | A)}},
      {"kitty keypad 5 and keypad Enter", "\x1b[57404u\x1b[57414u", {Ch('5'), Ch(keys::kEnter)}},
      {"kitty keypad Home", "\x1b[57423u", {Ex(keys::kHome)}},
      {"kitty F3 as CSI 13~", "\x1b[13~", {Ex(keys::kF3)}},
      {"kitty F1 F2 F4 as CSI P Q S", "\x1b[P\x1b[Q\x1b[S", {Ex(keys::kF1), Ex(keys::kF2), Ex(keys::kF4)}},
      {"kitty Shift-F5 Alt-Home", "\x1b[15;2~\x1b[1;3H", {Ex(keys::ShiftF(5), S), Ex(keys::kAltHome, A)}},
      {"kitty unknown functional key dropped", "\x1b[57441;2u", {}},
      {"kitty flags reply is no key", "\x1b[?1u", {}},
      {"device attributes reply is no key", "\x1b[?62;22c", {}},
  });
  // Both replies arriving in one read set both flags and still queue no key.
  KeyDecoder d;
  d.Feed("\x1b[?1u\x1b[?64;1;9c");
  EXPECT_TRUE(d.KittyReplied());
  EXPECT_TRUE(d.DeviceAttributesReplied());
  EXPECT_FALSE(d.HasKey());
}

// Synchronized update: asked with DECRQM, then device attributes; the answers
// are no keys.
TEST(KeyDecoder, SyncUpdateAnswers) {
  // One reply stream and whether support for synchronized update must then be taken as unknown.
  struct Answer {
    const char* name;
    std::string replies;
    bool unknown;
  };
  // Trace: mode 2026 answered 1 or 2 is known; 0 or 4 is unknown at once; device attributes
  // arriving without any 2026 answer mean none will come, so unknown; another mode's answer alone
  // still leaves the question open.
  const Answer cases[] = {
      {"no answer yet", "", false},
      {"set", "\x1b[?2026;1$y\x1b[?62c", false},
      {"reset", "\x1b[?2026;2$y\x1b[?62c", false},
      {"not recognized", "\x1b[?2026;0$y", true},
      {"permanently reset", "\x1b[?2026;4$y", true},
      {"attributes without a mode answer", "\x1b[?1;2c", true},
      {"another mode's answer", "\x1b[?2004;1$y", false},
      {"answer of another mode, then attributes", "\x1b[?2004;1$y\x1b[?62c", true},
  };
  for (const Answer& c : cases) {
    KeyDecoder d;
    d.Feed(c.replies);
    EXPECT_EQ(d.SyncUpdateUnknown(), c.unknown) << c.name;
    EXPECT_FALSE(d.HasKey()) << c.name;
  }
}

// CR is Enter and LF comes out as Ctrl-Enter; Ctrl letters keep their control byte with the Ctrl
// flag; NUL yields no key.
TEST(KeyDecoder, PlainBytesBackspaceAndEnter) {
  RunTable({
      {"letters", "aZ9 ", {Ch('a'), Ch('Z'), Ch('9'), Ch(' ')}},
      {"Enter and Ctrl-J", "\r\n", {Ch(keys::kEnter), Ch(keys::kCtrlEnter, C)}},
      {"Tab", "\t", {Ch(keys::kTab)}},
      {"VERASE 0x7F is Backspace, 0x08 is Ctrl-H", "\x7f\x08", {Ch(keys::kBackspace), Ch(keys::kBackspace, C)}},
      {"Ctrl letters", "\x01\x02\x0c\x0e", {Ch(keys::kCtrlA, C), Ch(keys::kCtrlB, C), Ch(keys::kCtrlL, C), Ch(keys::kCtrlN, C)}},
      {"NUL dropped", std::string("a\0b", 3), {Ch('a'), Ch('b')}},
  });
  // A terminal whose erase byte is 0x08: then 0x7F is Ctrl-Backspace.
  std::vector<KeyEvent> got = Decode("\x08\x7f", true, 0x08);
  // With 0x08 as the erase byte, the roles of the two bytes are swapped.
  EXPECT_EQ(Show(got), Show({Ch(keys::kBackspace), Ch(keys::kBackspace, C)}));
}

// ESC and a letter give the Alt scan of the PC key, and an upper-case letter adds Shift. A lone
// byte of 0x80 or more that does not start a complete UTF-8 character is 8-bit meta: its high bit
// is cleared and Alt is added, so 0xF8 gives Alt-X. ESC with "[" or "O" and nothing after it, once
// the delay has passed, is Alt with that character.
TEST(KeyDecoder, AltAsEscPrefixAndMeta) {
  RunTable({
      {"Alt letters by PC layout", "\x1bq\x1bw\x1b" "e\x1bx\x1bm\x1by\x1bz",
       {Ex(keys::kAltQ, A), Ex(keys::kAltW, A), Ex(keys::kAltE, A), Ex(keys::kAltX, A), Ex(keys::kAltM, A), Ex(keys::kAltY, A), Ex(keys::kAltZ, A)}},
      {"Alt upper-case letter", "\x1bX", {Ex(keys::kAltX, S | A)}},
      {"Alt digits", "\x1b" "1\x1b" "7\x1b" "9\x1b" "0", {Ex(keys::AltDigit(1), A), Ex(keys::AltDigit(7), A), Ex(keys::AltDigit(9), A), Ex(keys::AltDigit(0), A)}},
      {"Alt minus and equals", "\x1b-\x1b=", {Ex(keys::kAltMinus, A), Ex(keys::kAltEquals, A)}},
      {"Alt-Backspace both bytes", "\x1b\x7f\x1b\x08", {Ex(keys::kAltBackspace, A), Ex(keys::kAltBackspace, A)}},
      {"Alt-Enter", "\x1b\r", {Ex(keys::kAltEnter, A)}},
      {"Alt + UTF-8 letter", "\x1b\xc3\xa4", {Ch(0x84, A)}},
      {"8-bit meta Alt-x", "\xf8", {Ex(keys::kAltX, A)}},
      {"8-bit meta Alt-a (a UTF-8 lead byte alone)", "\xe1", {Ex(keys::kAltA, A)}},
      {"8-bit meta followed by a key", "\xe1q", {Ex(keys::kAltA, A), Ch('q')}},
      {"ESC [ alone is Alt-[", "\x1b[", {Ex(keys::kAltLeftBracket, A)}},
      {"ESC O alone is Alt-O", "\x1bO", {Ex(keys::kAltO, S | A)}},
  });
}

// A UTF-8 sequence is decoded and mapped to code page 850; sequences that are unmapped, overlong
// or surrogates are dropped whole. A stray 0x80 gives no key, and 0xBF with its high bit cleared
// gives "?" with Alt, as a character because "?" has no Alt scan.
TEST(KeyDecoder, Utf8ToCodePage850) {
  RunTable({
      {"umlauts", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f",
       {Ch(0x84), Ch(0x94), Ch(0x81), Ch(0x8E), Ch(0x99), Ch(0x9A), Ch(0xE1)}},
      {"section sign as 0x15", "\xc2\xa7", {Ch(keys::kCtrlU)}},
      {"outside code page 850 dropped", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c", {Ch('a'), Ch('b'), Ch('c')}},
      {"box drawing", "\xe2\x95\x94", {Ch(0xC9)}},
      {"overlong form dropped", "\xe0\x80\xa4" "x", {Ch('x')}},
      {"surrogate dropped", "\xed\xa0\x80" "x", {Ch('x')}},
      {"stray continuation byte: 8-bit meta Alt-?", "\x80\xbf" "x", {Ch('?', A), Ch('x')}},
  });
}

// Waiting tells the caller that bytes are held back for the escape delay; until Timeout, a lone
// ESC yields nothing.
TEST(KeyDecoder, EscapeTiming) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_TRUE(d.Waiting());
  EXPECT_FALSE(d.HasKey()) << "a lone ESC must wait for the escape time";
  d.Timeout();
  ASSERT_TRUE(d.HasKey());
  EXPECT_EQ(Show({d.Next()}), Show({Ch(keys::kEsc)}));
  EXPECT_FALSE(d.Waiting());

  // A sequence split across reads is still one key.
  d.Feed("\x1b[");
  // The bytes fed so far stay buffered, and the later Feed calls complete the same sequence.
  EXPECT_TRUE(d.Waiting());
  d.Feed("1;5");
  EXPECT_FALSE(d.HasKey());
  d.Feed("C");
  ASSERT_TRUE(d.HasKey());
  EXPECT_EQ(Show({d.Next()}), Show({Ex(keys::kCtrlRight, C)}));

  // Esc pressed twice, slowly: two Esc keys; quickly: two as well.
  EXPECT_EQ(Show(Decode("\x1b\x1b")), Show({Ch(keys::kEsc), Ch(keys::kEsc)}));
  // Esc then a sequence.
  EXPECT_EQ(Show(Decode("\x1b\x1b\x1b[A")), Show({Ch(keys::kEsc), Ex(keys::kAltUp, A)}));
  // Half a UTF-8 character waits too; the rest completes it.
  d.Feed("\xc3");
  EXPECT_TRUE(d.Waiting());
  d.Feed("\xbc");
  // The continuation byte completes the held lead byte, so the key is there without a Timeout.
  EXPECT_EQ(Show({d.Next()}), Show({Ch(0x81)}));
  EXPECT_FALSE(d.Waiting());
}

// Between the start and end markers every byte is text: CR, LF, ESC and other control bytes are
// dropped, Tab is kept, and the rest of an escape sequence arrives as plain characters; only the
// exact end marker ends the paste.
TEST(KeyDecoder, BracketedPaste) {
  RunTable({
      {"text with line breaks dropped", "\x1b[200~ab\r\ncd\n\x1b[201~x",
       {Ch('a'), Ch('b'), Ch('c'), Ch('d'), Ch('x')}},
      {"UTF-8 and tab in a paste", "\x1b[200~M\xc3\xbcller\tX\x1b[201~",
       {Ch('M'), Ch(0x81), Ch('l'), Ch('l'), Ch('e'), Ch('r'), Ch(keys::kTab), Ch('X')}},
      {"escape sequences inside are text, ESC dropped", "\x1b[200~a\x1b[Ab\x1b[201~", {Ch('a'), Ch('['), Ch('A'), Ch('b')}},
      {"a near end marker is text", "\x1b[200~\x1b[20x\x1b[201~", {Ch('['), Ch('2'), Ch('0'), Ch('x')}},
      {"control bytes dropped", "\x1b[200~\x01\x7f" "a\x1b[201~", {Ch('a')}},
  });
  // A paste without its end marker: Esc typed later still gets out.
  KeyDecoder d;
  // A paste whose end marker never comes: a lone ESC after the delay leaves paste mode and becomes
  // an Esc key, so a broken paste cannot swallow all later input.
  d.Feed("\x1b[200~ab");
  EXPECT_TRUE(d.InPaste());
  d.Feed("\x1b");
  d.Timeout();
  EXPECT_FALSE(d.InPaste());
  std::vector<KeyEvent> got;
  while (d.HasKey()) got.push_back(d.Next());
  EXPECT_EQ(Show(got), Show({Ch('a'), Ch('b'), Ch(keys::kEsc)}));
}

// An unknown or malformed sequence is discarded up to its final byte, and the next byte decodes
// normally. A control byte inside a sequence abandons it and is decoded as a key of its own; an
// ESC starts a new sequence; overlong or huge parameters are dropped; an unfinished sequence at
// the end yields nothing after the delay.
TEST(KeyDecoder, GarbageIsDropped) {
  RunTable({
      {"unknown CSI final", "\x1b[5ya", {Ch('a')}},
      {"mouse-like private CSI", "\x1b[<0;10;5Mb", {Ch('b')}},
      {"CSI with intermediates", "\x1b[2 qc", {Ch('c')}},
      {"overlong parameters", "\x1b[" + std::string(500, '1') + "~d", {Ch('d')}},
      {"huge number", "\x1b[99999999999999999999~e", {Ch('e')}},
      {"control byte inside CSI restarts", "\x1b[1\rf", {Ch(keys::kEnter), Ch('f')}},
      {"truncated sequence then ESC", "\x1b[1;\x1bOP", {Ex(keys::kF1)}},
      {"Linux console unknown letter", "\x1b[[Zg", {Ch('g')}},
      {"unknown tilde number", "\x1b[99~\x1b[0~h", {Ch('h')}},
      {"truncated at the end", "\x1b[1;5", {}},
  });
}

TEST(KeyDecoder, QueueIsBounded) {
  KeyDecoder d;
  std::string big(KeyDecoder::kMaxQueued + 100, 'a');
  d.Feed(big);
  // Keys beyond kMaxQueued are not queued, so one large read cannot grow the queue without limit.
  EXPECT_EQ(d.Queued(), KeyDecoder::kMaxQueued);
}

}  // namespace
}  // namespace platform
