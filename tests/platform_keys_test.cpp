// The key decoder: what each terminal family sends, turned into PC keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace platform {
namespace {

enum { S = 1, C = 2, A = 4 };

KeyEvent Ch(uint8_t ch, int mods = 0) { return KeyEvent{ch, 0, bool(mods & S), bool(mods & C), bool(mods & A)}; }
KeyEvent Ex(uint8_t scan, int mods = 0) { return KeyEvent{0, scan, bool(mods & S), bool(mods & C), bool(mods & A)}; }

std::string Show(const std::vector<KeyEvent>& keys) {
  std::string out;
  char buf[48];
  for (const KeyEvent& k : keys) {
    std::snprintf(buf, sizeof buf, "%s%02X%s%s%s ", k.ch ? "ch " : "ext ", k.ch ? k.ch : k.scan,
                  k.shift ? "+S" : "", k.ctrl ? "+C" : "", k.alt ? "+A" : "");
    out += buf;
  }
  return out;
}

// Feeds the bytes and, when asked, lets the escape time pass at the end.
std::vector<KeyEvent> Decode(std::string_view bytes, bool timeout = true, uint8_t erase = 0x7F) {
  KeyDecoder d(erase);
  d.Feed(bytes);
  if (timeout && d.Waiting()) d.Timeout();
  std::vector<KeyEvent> out;
  while (d.HasKey()) out.push_back(d.Next());
  return out;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<KeyEvent> keys;
};

void RunTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<KeyEvent> got = Decode(c.input);
    EXPECT_EQ(Show(got), Show(c.keys)) << c.name;
  }
}

TEST(KeyDecoder, XtermAndVte) {
  RunTable({
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ex(0x3B), Ex(0x3C), Ex(0x3D), Ex(0x3E)}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {Ex(0x3F), Ex(0x40), Ex(0x41), Ex(0x42), Ex(0x43), Ex(0x44), Ex(0x85), Ex(0x86)}},
      {"Shift-F1 Ctrl-F1 Alt-F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {Ex(0x54, S), Ex(0x5E, C), Ex(0x68, A)}},
      {"Shift/Ctrl/Alt-F10", "\x1b[21;2~\x1b[21;5~\x1b[21;3~", {Ex(0x5D, S), Ex(0x67, C), Ex(0x71, A)}},
      {"Ctrl-F9", "\x1b[20;5~", {Ex(0x66, C)}},
      {"Shift-F2 Shift-F6", "\x1b[1;2Q\x1b[17;2~", {Ex(0x55, S), Ex(0x59, S)}},
      {"F11/F12 with modifiers", "\x1b[23;2~\x1b[24;5~\x1b[23;3~", {Ex(0x87, S), Ex(0x8A, C), Ex(0x8B, A)}},
      {"old VTE SS3 1;5P", "\x1bO1;5P\x1bO2Q", {Ex(0x5E, C), Ex(0x55, S)}},
      {"arrows CSI and SS3", "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD",
       {Ex(0x48), Ex(0x50), Ex(0x4D), Ex(0x4B), Ex(0x48), Ex(0x4B)}},
      {"Ctrl-Left/Right", "\x1b[1;5D\x1b[1;5C", {Ex(0x73, C), Ex(0x74, C)}},
      {"Shift-Up keeps the scan", "\x1b[1;2A", {Ex(0x48, S)}},
      {"Alt-Up", "\x1b[1;3A", {Ex(0x98, A)}},
      {"Home End CSI and SS3", "\x1b[H\x1b[F\x1bOH\x1bOF", {Ex(0x47), Ex(0x4F), Ex(0x47), Ex(0x4F)}},
      {"Ctrl-Home Ctrl-End", "\x1b[1;5H\x1b[1;5F", {Ex(0x77, C), Ex(0x75, C)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Ex(0x52), Ex(0x53), Ex(0x49), Ex(0x51)}},
      {"Ctrl-PgUp Ctrl-PgDn Shift-Del", "\x1b[5;5~\x1b[6;5~\x1b[3;2~", {Ex(0x84, C), Ex(0x76, C), Ex(0x53, S)}},
      {"Shift-Tab", "\x1b[Z", {Ex(0x0F, S)}},
      {"all three modifiers: Alt wins the scan", "\x1b[1;8P", {Ex(0x68, S | C | A)}},
      {"SS3 Down Right in application mode", "\x1bOB\x1bOC", {Ex(0x50), Ex(0x4D)}},
      {"Ctrl-Up Ctrl-Down", "\x1b[1;5A\x1b[1;5B", {Ex(0x8D, C), Ex(0x91, C)}},
      {"Alt-Down Alt-Left Alt-Right", "\x1b[1;3B\x1b[1;3D\x1b[1;3C", {Ex(0xA0, A), Ex(0x9B, A), Ex(0x9D, A)}},
      {"Alt-Home Alt-End", "\x1b[1;3H\x1b[1;3F", {Ex(0x97, A), Ex(0x9F, A)}},
      {"Ctrl/Alt Ins and Del", "\x1b[2;5~\x1b[3;5~\x1b[2;3~\x1b[3;3~", {Ex(0x92, C), Ex(0x93, C), Ex(0xA2, A), Ex(0xA3, A)}},
      {"Alt-PgUp Alt-PgDn", "\x1b[5;3~\x1b[6;3~", {Ex(0x99, A), Ex(0xA1, A)}},
      {"Shift/Ctrl/Alt F3 F4 with CSI 1;m", "\x1b[1;2R\x1b[1;5S\x1b[1;3R", {Ex(0x56, S), Ex(0x61, C), Ex(0x6A, A)}},
      {"Ctrl-F12 Alt-F12 Shift-F12", "\x1b[24;5~\x1b[24;3~\x1b[24;2~", {Ex(0x8A, C), Ex(0x8C, A), Ex(0x88, S)}},
      {"Ctrl-F11", "\x1b[23;5~", {Ex(0x89, C)}},
  });
}

TEST(KeyDecoder, TmuxScreenAndLinuxConsole) {
  RunTable({
      {"tmux Home/End", "\x1b[1~\x1b[4~", {Ex(0x47), Ex(0x4F)}},
      {"tmux F1 with Ctrl", "\x1b[1;5P", {Ex(0x5E, C)}},
      {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Ex(0x3B), Ex(0x3C), Ex(0x3D), Ex(0x3E), Ex(0x3F)}},
      {"Linux console F6 F12", "\x1b[17~\x1b[24~", {Ex(0x40), Ex(0x86)}},
      {"Linux console F13-F20 as Shift-F3..F10", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {Ex(0x56, S), Ex(0x57, S), Ex(0x58, S), Ex(0x59, S), Ex(0x5A, S), Ex(0x5B, S), Ex(0x5C, S), Ex(0x5D, S)}},
      {"Linux console Shift-Tab as ESC TAB", "\x1b\t", {Ex(0x0F, S)}},
      {"screen/tmux F1-F4 SS3", "\x1bOP\x1bOS", {Ex(0x3B), Ex(0x3E)}},
      {"tmux Home/End with modifiers", "\x1b[1;5H\x1b[1;2F", {Ex(0x77, C), Ex(0x4F, S)}},
      {"Linux console arrows Ins Del PgUp PgDn", "\x1b[A\x1b[D\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {Ex(0x48), Ex(0x4B), Ex(0x52), Ex(0x53), Ex(0x49), Ex(0x51)}},
      {"Linux console Backspace", "\x7f", {Ch(0x08)}},
  });
}

TEST(KeyDecoder, Rxvt) {
  RunTable({
      {"F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {Ex(0x3B), Ex(0x3C), Ex(0x3D), Ex(0x3E)}},
      {"Shift-F11/F12 with $", "\x1b[23$\x1b[24$", {Ex(0x87, S), Ex(0x88, S)}},
      {"Ctrl-F1 Ctrl-F10 with ^", "\x1b[11^\x1b[21^", {Ex(0x5E, C), Ex(0x67, C)}},
      {"Ctrl-Shift-F2 with @", "\x1b[12@", {Ex(0x5E + 1, S | C)}},
      {"Home End", "\x1b[7~\x1b[8~", {Ex(0x47), Ex(0x4F)}},
      {"Shift-Home Ctrl-End", "\x1b[7$\x1b[8^", {Ex(0x47, S), Ex(0x75, C)}},
      {"Ctrl-PgUp Shift-Del", "\x1b[5^\x1b[3$", {Ex(0x84, C), Ex(0x53, S)}},
      {"Shift arrows", "\x1b[a\x1b[d", {Ex(0x48, S), Ex(0x4B, S)}},
      {"Ctrl arrows", "\x1bOd\x1bOc\x1bOa", {Ex(0x73, C), Ex(0x74, C), Ex(0x8D, C)}},
      {"Alt arrows ESC ESC [", "\x1b\x1b[A\x1b\x1b[D", {Ex(0x98, A), Ex(0x9B, A)}},
      {"Shift-F3..F10", "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {Ex(0x56, S), Ex(0x57, S), Ex(0x58, S), Ex(0x59, S), Ex(0x5A, S), Ex(0x5B, S), Ex(0x5C, S), Ex(0x5D, S)}},
      {"Ctrl-F11 Ctrl-F12 with ^", "\x1b[23^\x1b[24^", {Ex(0x89, C), Ex(0x8A, C)}},
      {"F5 F12", "\x1b[15~\x1b[24~", {Ex(0x3F), Ex(0x86)}},
      {"Shift arrows b c", "\x1b[b\x1b[c", {Ex(0x50, S), Ex(0x4D, S)}},
      {"Ctrl-Down", "\x1bOb", {Ex(0x91, C)}},
      {"Ins Del PgUp PgDn with Ctrl ^ and Shift $", "\x1b[2^\x1b[3^\x1b[6^\x1b[5$", {Ex(0x92, C), Ex(0x93, C), Ex(0x76, C), Ex(0x49, S)}},
      {"Ctrl-Shift Home with @", "\x1b[7@", {Ex(0x77, S | C)}},
      {"Shift-Tab", "\x1b[Z", {Ex(0x0F, S)}},
  });
}

TEST(KeyDecoder, ModifyOtherKeysAndKitty) {
  RunTable({
      {"mOK Alt-x", "\x1b[27;3;120~", {Ex(0x2D, A)}},
      {"mOK Ctrl-Enter", "\x1b[27;5;13~", {Ch(0x0A, C)}},
      {"mOK Shift-Tab", "\x1b[27;2;9~", {Ex(0x0F, S)}},
      {"mOK Ctrl-a", "\x1b[27;5;97~", {Ch(0x01, C)}},
      {"mOK Alt-Backspace", "\x1b[27;3;127~", {Ex(0x0E, A)}},
      {"formatOtherKeys Alt-x", "\x1b[120;3u", {Ex(0x2D, A)}},
      {"kitty Esc", "\x1b[27u", {Ch(0x1B)}},
      {"kitty Ctrl-Enter", "\x1b[13;5u", {Ch(0x0A, C)}},
      {"kitty Alt-1 and Alt-0", "\x1b[49;3u\x1b[48;3u", {Ex(0x78, A), Ex(0x81, A)}},
      {"kitty Alt-X shifted", "\x1b[120;4u", {Ex(0x2D, S | A)}},
      {"kitty Ctrl-Backspace", "\x1b[127;5u", {Ch(0x08, C)}},
      {"kitty Alt-y is scan 15", "\x1b[121;3u", {Ex(0x15, A)}},
      {"kitty masks Caps Lock and Num Lock", "\x1b[120;195u", {Ex(0x2D, A)}},  // 1 + 2 + 64 + 128
      {"kitty sub-parameters", "\x1b[97:65;5u", {Ch(0x01, C)}},
      {"kitty key release dropped", "\x1b[97;5:3u", {}},
      {"kitty ä with Alt", "\x1b[228;3u", {Ch(0x84, A)}},
      {"AltGr reported as Ctrl+Alt gives the character", "\x1b[27;7;92~\x1b[64;7u", {Ch('\\'), Ch('@')}},
      {"Ctrl+Alt+letter stays Alt + scan", "\x1b[27;7;120~", {Ex(0x2D, C | A)}},
      {"kitty keypad 5 and keypad Enter", "\x1b[57404u\x1b[57414u", {Ch('5'), Ch(0x0D)}},
      {"kitty keypad Home", "\x1b[57423u", {Ex(0x47)}},
      {"kitty F3 as CSI 13~", "\x1b[13~", {Ex(0x3D)}},
      {"kitty F1 F2 F4 as CSI P Q S", "\x1b[P\x1b[Q\x1b[S", {Ex(0x3B), Ex(0x3C), Ex(0x3E)}},
      {"kitty Shift-F5 Alt-Home", "\x1b[15;2~\x1b[1;3H", {Ex(0x58, S), Ex(0x97, A)}},
      {"kitty unknown functional key dropped", "\x1b[57441;2u", {}},
      {"kitty flags reply is no key", "\x1b[?1u", {}},
      {"device attributes reply is no key", "\x1b[?62;22c", {}},
  });
  KeyDecoder d;
  d.Feed("\x1b[?1u\x1b[?64;1;9c");
  EXPECT_TRUE(d.KittyReplied());
  EXPECT_TRUE(d.DeviceAttributesReplied());
  EXPECT_FALSE(d.HasKey());
}

TEST(KeyDecoder, PlainBytesBackspaceAndEnter) {
  RunTable({
      {"letters", "aZ9 ", {Ch('a'), Ch('Z'), Ch('9'), Ch(' ')}},
      {"Enter and Ctrl-J", "\r\n", {Ch(0x0D), Ch(0x0A, C)}},
      {"Tab", "\t", {Ch(0x09)}},
      {"VERASE 0x7F is Backspace, 0x08 is Ctrl-H", "\x7f\x08", {Ch(0x08), Ch(0x08, C)}},
      {"Ctrl letters", "\x01\x02\x0c\x0e", {Ch(0x01, C), Ch(0x02, C), Ch(0x0C, C), Ch(0x0E, C)}},
      {"NUL dropped", std::string("a\0b", 3), {Ch('a'), Ch('b')}},
  });
  // A terminal whose erase byte is 0x08: then 0x7F is Ctrl-Backspace.
  std::vector<KeyEvent> got = Decode("\x08\x7f", true, 0x08);
  EXPECT_EQ(Show(got), Show({Ch(0x08), Ch(0x08, C)}));
}

TEST(KeyDecoder, AltAsEscPrefixAndMeta) {
  RunTable({
      {"Alt letters by PC layout", "\x1bq\x1bw\x1b" "e\x1bx\x1bm\x1by\x1bz",
       {Ex(0x10, A), Ex(0x11, A), Ex(0x12, A), Ex(0x2D, A), Ex(0x32, A), Ex(0x15, A), Ex(0x2C, A)}},
      {"Alt upper-case letter", "\x1bX", {Ex(0x2D, S | A)}},
      {"Alt digits", "\x1b" "1\x1b" "7\x1b" "9\x1b" "0", {Ex(0x78, A), Ex(0x7E, A), Ex(0x80, A), Ex(0x81, A)}},
      {"Alt minus and equals", "\x1b-\x1b=", {Ex(0x82, A), Ex(0x83, A)}},
      {"Alt-Backspace both bytes", "\x1b\x7f\x1b\x08", {Ex(0x0E, A), Ex(0x0E, A)}},
      {"Alt-Enter", "\x1b\r", {Ex(0x1C, A)}},
      {"Alt + UTF-8 letter", "\x1b\xc3\xa4", {Ch(0x84, A)}},
      {"8-bit meta Alt-x", "\xf8", {Ex(0x2D, A)}},
      {"8-bit meta Alt-a (a UTF-8 lead byte alone)", "\xe1", {Ex(0x1E, A)}},
      {"8-bit meta followed by a key", "\xe1q", {Ex(0x1E, A), Ch('q')}},
      {"ESC [ alone is Alt-[", "\x1b[", {Ex(0x1A, A)}},
      {"ESC O alone is Alt-O", "\x1bO", {Ex(0x18, S | A)}},
  });
}

TEST(KeyDecoder, Utf8ToCodePage850) {
  RunTable({
      {"umlauts", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f",
       {Ch(0x84), Ch(0x94), Ch(0x81), Ch(0x8E), Ch(0x99), Ch(0x9A), Ch(0xE1)}},
      {"section sign as 0x15", "\xc2\xa7", {Ch(0x15)}},
      {"outside code page 850 dropped", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c", {Ch('a'), Ch('b'), Ch('c')}},
      {"box drawing", "\xe2\x95\x94", {Ch(0xC9)}},
      {"overlong form dropped", "\xe0\x80\xa4" "x", {Ch('x')}},
      {"surrogate dropped", "\xed\xa0\x80" "x", {Ch('x')}},
      {"stray continuation byte: 8-bit meta Alt-?", "\x80\xbf" "x", {Ch('?', A), Ch('x')}},
  });
}

TEST(KeyDecoder, EscapeTiming) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_TRUE(d.Waiting());
  EXPECT_FALSE(d.HasKey()) << "a lone ESC must wait for the escape time";
  d.Timeout();
  ASSERT_TRUE(d.HasKey());
  EXPECT_EQ(Show({d.Next()}), Show({Ch(0x1B)}));
  EXPECT_FALSE(d.Waiting());

  // A sequence split across reads is still one key.
  d.Feed("\x1b[");
  EXPECT_TRUE(d.Waiting());
  d.Feed("1;5");
  EXPECT_FALSE(d.HasKey());
  d.Feed("C");
  ASSERT_TRUE(d.HasKey());
  EXPECT_EQ(Show({d.Next()}), Show({Ex(0x74, C)}));

  // Esc pressed twice, slowly: two Esc keys; quickly: two as well.
  EXPECT_EQ(Show(Decode("\x1b\x1b")), Show({Ch(0x1B), Ch(0x1B)}));
  // Esc then a sequence.
  EXPECT_EQ(Show(Decode("\x1b\x1b\x1b[A")), Show({Ch(0x1B), Ex(0x98, A)}));
  // Half a UTF-8 character waits too; the rest completes it.
  d.Feed("\xc3");
  EXPECT_TRUE(d.Waiting());
  d.Feed("\xbc");
  EXPECT_EQ(Show({d.Next()}), Show({Ch(0x81)}));
  EXPECT_FALSE(d.Waiting());
}

TEST(KeyDecoder, BracketedPaste) {
  RunTable({
      {"text with line breaks dropped", "\x1b[200~ab\r\ncd\n\x1b[201~x",
       {Ch('a'), Ch('b'), Ch('c'), Ch('d'), Ch('x')}},
      {"UTF-8 and tab in a paste", "\x1b[200~M\xc3\xbcller\tX\x1b[201~",
       {Ch('M'), Ch(0x81), Ch('l'), Ch('l'), Ch('e'), Ch('r'), Ch(0x09), Ch('X')}},
      {"escape sequences inside are text, ESC dropped", "\x1b[200~a\x1b[Ab\x1b[201~", {Ch('a'), Ch('['), Ch('A'), Ch('b')}},
      {"a near end marker is text", "\x1b[200~\x1b[20x\x1b[201~", {Ch('['), Ch('2'), Ch('0'), Ch('x')}},
      {"control bytes dropped", "\x1b[200~\x01\x7f" "a\x1b[201~", {Ch('a')}},
  });
  // A paste without its end marker: Esc typed later still gets out.
  KeyDecoder d;
  d.Feed("\x1b[200~ab");
  EXPECT_TRUE(d.InPaste());
  d.Feed("\x1b");
  d.Timeout();
  EXPECT_FALSE(d.InPaste());
  std::vector<KeyEvent> got;
  while (d.HasKey()) got.push_back(d.Next());
  EXPECT_EQ(Show(got), Show({Ch('a'), Ch('b'), Ch(0x1B)}));
}

TEST(KeyDecoder, GarbageIsDropped) {
  RunTable({
      {"unknown CSI final", "\x1b[5ya", {Ch('a')}},
      {"mouse-like private CSI", "\x1b[<0;10;5Mb", {Ch('b')}},
      {"CSI with intermediates", "\x1b[2 qc", {Ch('c')}},
      {"overlong parameters", "\x1b[" + std::string(500, '1') + "~d", {Ch('d')}},
      {"huge number", "\x1b[99999999999999999999~e", {Ch('e')}},
      {"control byte inside CSI restarts", "\x1b[1\rf", {Ch(0x0D), Ch('f')}},
      {"truncated sequence then ESC", "\x1b[1;\x1bOP", {Ex(0x3B)}},
      {"Linux console unknown letter", "\x1b[[Zg", {Ch('g')}},
      {"unknown tilde number", "\x1b[99~\x1b[0~h", {Ch('h')}},
      {"truncated at the end", "\x1b[1;5", {}},
  });
}

TEST(KeyDecoder, QueueIsBounded) {
  KeyDecoder d;
  std::string big(KeyDecoder::kMaxQueued + 100, 'a');
  d.Feed(big);
  EXPECT_EQ(d.Queued(), KeyDecoder::kMaxQueued);
}

}  // namespace
}  // namespace platform
