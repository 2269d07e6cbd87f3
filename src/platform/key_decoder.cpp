#include "platform/key_decoder.h"

#include "platform/cp850.h"
#include "platform/key_codes.h"

namespace platform {

namespace {

using keys::kEsc;
constexpr uint8_t kDelByte = 0x7F;  // what most terminals send for Backspace
constexpr size_t kMaxSequence = 32;  // longer CSI parameters are garbage

enum Mod { kShift = 1, kAlt = 2, kCtrl = 4 };

// Navigation keys: plain, Ctrl and Alt scan codes (enhanced PC keyboard).
enum Nav { kNavHome, kNavUp, kNavPgUp, kNavLeft, kNavRight, kNavEnd, kNavDown, kNavPgDn, kNavIns, kNavDel };
constexpr uint8_t kNavPlain[] = {keys::kHome, keys::kUp,   keys::kPgUp, keys::kLeft, keys::kRight,
                                 keys::kEnd,  keys::kDown, keys::kPgDn, keys::kIns,  keys::kDel};
constexpr uint8_t kNavCtrl[] = {keys::kCtrlHome, keys::kCtrlUp,   keys::kCtrlPgUp, keys::kCtrlLeft, keys::kCtrlRight,
                                keys::kCtrlEnd,  keys::kCtrlDown, keys::kCtrlPgDn, keys::kCtrlIns,  keys::kCtrlDel};
constexpr uint8_t kNavAlt[] = {keys::kAltHome, keys::kAltUp,   keys::kAltPgUp, keys::kAltLeft, keys::kAltRight,
                               keys::kAltEnd,  keys::kAltDown, keys::kAltPgDn, keys::kAltIns,  keys::kAltDel};

// Scan codes of Alt + letter, a to z.
constexpr uint8_t kAltLetter[26] = {keys::kAltA, keys::kAltB, keys::kAltC, keys::kAltD, keys::kAltE, keys::kAltF,
                                    keys::kAltG, keys::kAltH, keys::kAltI, keys::kAltJ, keys::kAltK, keys::kAltL,
                                    keys::kAltM, keys::kAltN, keys::kAltO, keys::kAltP, keys::kAltQ, keys::kAltR,
                                    keys::kAltS, keys::kAltT, keys::kAltU, keys::kAltV, keys::kAltW, keys::kAltX,
                                    keys::kAltY, keys::kAltZ};

// Alt + punctuation of the US row layout; 0 = none.
uint8_t AltPunctuationScan(uint8_t c) {
  switch (c) {
    case '-': return keys::kAltMinus;
    case '=': return keys::kAltEquals;
    case '[': return keys::kAltLeftBracket;
    case ']': return keys::kAltRightBracket;
    case ';': return keys::kAltSemicolon;
    case '\'': return keys::kAltQuote;
    case '`': return keys::kAltBackquote;
    case '\\': return keys::kAltBackslash;
    case ',': return keys::kAltComma;
    case '.': return keys::kAltPeriod;
    case '/': return keys::kAltSlash;
    default: return 0;
  }
}

// Tilde-key numbers (CSI n ~) of the navigation keys; -1 = not one.
int NavOfTilde(int n) {
  switch (n) {
    case 1: case 7: return kNavHome;   // 7: rxvt
    case 2: return kNavIns;
    case 3: return kNavDel;
    case 4: case 8: return kNavEnd;    // 8: rxvt
    case 5: return kNavPgUp;
    case 6: return kNavPgDn;
    default: return -1;
  }
}

// Function key number of CSI n ~ (1..12), or 0. F13..F20 (25..34) are
// Shift-F3..Shift-F10 as rxvt and the Linux console send them; *shift is set.
int FnOfTilde(int n, bool* shift) {
  switch (n) {
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 17: return 6;
    case 18: return 7;
    case 19: return 8;
    case 20: return 9;
    case 21: return 10;
    case 23: return 11;
    case 24: return 12;
    case 25: *shift = true; return 3;
    case 26: *shift = true; return 4;
    case 28: *shift = true; return 5;
    case 29: *shift = true; return 6;
    case 31: *shift = true; return 7;
    case 32: *shift = true; return 8;
    case 33: *shift = true; return 9;
    case 34: *shift = true; return 10;
    default: return 0;
  }
}

// Parameters of a sequence: numbers separated by ';', each taking the part
// before a ':' (kitty sub-parameters). -1 where a parameter is empty.
struct Params {
  int n = 0;
  int v[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int sub1[8] = {-1, -1, -1, -1, -1, -1, -1, -1};  // the second sub-parameter
  int Get(int i, int def) const { return i < n && v[i] >= 0 ? v[i] : def; }
};

Params ParseParams(std::string_view s) {
  Params p;
  p.n = 1;
  int sub = 0;
  for (char c : s) {
    if (c == ';') {
      if (p.n == 8) break;
      ++p.n;
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else if (c >= '0' && c <= '9') {
      int* slot = sub == 0 ? &p.v[p.n - 1] : sub == 1 ? &p.sub1[p.n - 1] : nullptr;
      if (slot) *slot = *slot < 0 ? c - '0' : (*slot > 9999999 ? *slot : *slot * 10 + (c - '0'));
    }
  }
  return p;
}

// Arrows, Home and End by the final byte of CSI and SS3; -1 = not one.
int NavOfFinal(uint8_t f) {
  switch (f) {
    case 'A': return kNavUp;
    case 'B': return kNavDown;
    case 'C': return kNavRight;
    case 'D': return kNavLeft;
    case 'H': return kNavHome;
    case 'F': return kNavEnd;
    default: return -1;
  }
}

// Modifier bits of an xterm modifier parameter (1 + bits); kitty's super,
// hyper, meta, Caps Lock and Num Lock bits are masked off.
int ModsOf(int param) { return param > 1 ? (param - 1) & 7 : 0; }

}  // namespace

KeyDecoder::KeyDecoder(uint8_t eraseByte) : erase_(eraseByte) {}

void KeyDecoder::Feed(std::string_view bytes) {
  for (char c : bytes) Feed(uint8_t(c));
}

void KeyDecoder::Push(KeyEvent k) {
  if (keys_.size() < kMaxQueued) keys_.push_back(k);
}

void KeyDecoder::Char(uint8_t ch, bool shift, bool ctrl, bool alt) { Push(KeyEvent{ch, 0, shift, ctrl, alt}); }

void KeyDecoder::Ext(uint8_t scan, bool shift, bool ctrl, bool alt) { Push(KeyEvent{0, scan, shift, ctrl, alt}); }

KeyEvent KeyDecoder::Next() {
  KeyEvent k = keys_.front();
  keys_.pop_front();
  return k;
}

bool KeyDecoder::Waiting() const {
  switch (state_) {
    case State::Esc: case State::Csi: case State::LinuxFn: case State::Ss3: case State::Discard:
      return true;
    case State::Paste:
      return pasteMatch_ > 0 || utf8Need_ > 0;
    case State::Ground:
      return utf8Need_ > 0;
  }
  return false;
}

void KeyDecoder::Feed(uint8_t b) {
  // A character of several UTF-8 bytes in progress.
  if (utf8Need_ > 0 && (state_ == State::Ground || (state_ == State::Paste && pasteMatch_ == 0))) {
    if ((b & 0xC0) == 0x80) {
      Utf8Byte(b, utf8Alt_, state_ == State::Paste);
      return;
    }
    if (state_ == State::Ground)
      FlushUtf8AsMeta();
    else
      utf8Need_ = utf8Len_ = 0;
  }
  switch (state_) {
    case State::Ground: Ground(b, false); break;
    case State::Esc: AfterEsc(b); break;
    case State::Csi: CsiByte(b); break;
    case State::Ss3: Ss3Byte(b); break;
    case State::Paste: PasteByte(b); break;
    case State::LinuxFn:
      state_ = State::Ground;
      if (b >= 'A' && b <= 'E') FnKey(b - 'A' + 1, seqAlt_ ? kAlt : 0);  // CSI [A … CSI [E
      else if (b == kEsc) state_ = State::Esc;
      break;
    case State::Discard:
      if (b >= 0x20 && b <= 0x3F) break;
      state_ = State::Ground;
      if (b >= 0x40 && b <= 0x7E) break;  // the end of the garbage sequence
      Feed(b);
      break;
  }
}

void KeyDecoder::Timeout() {
  switch (state_) {
    case State::Ground:
      if (utf8Need_ > 0) FlushUtf8AsMeta();
      break;
    case State::Esc:
      state_ = State::Ground;
      if (escEsc_) Char(kEsc, false, false, false);
      escEsc_ = false;
      Char(kEsc, false, false, false);  // the lone Esc key
      break;
    case State::Csi:
      state_ = State::Ground;
      if (seqAlt_) Char(kEsc, false, false, false);
      if (seq_.empty()) AltChar('[');  // ESC [ and nothing more: Alt-[
      break;
    case State::Ss3:
      state_ = State::Ground;
      if (seqAlt_) Char(kEsc, false, false, false);
      if (seq_.empty()) AltChar('O');
      break;
    case State::LinuxFn:
    case State::Discard:
      state_ = State::Ground;
      break;
    case State::Paste:
      utf8Need_ = utf8Len_ = 0;
      if (pasteMatch_ > 0) {
        // An ESC that nothing followed: the paste lost its end marker, and
        // this is the user pressing Esc. Leave paste mode.
        state_ = State::Ground;
        pasteMatch_ = 0;
        Char(kEsc, false, false, false);
      }
      break;
  }
}

void KeyDecoder::Ground(uint8_t b, bool alt) {
  if (b >= 0x80) {
    utf8Alt_ = alt;
    Utf8Byte(b, alt, false);
    return;
  }
  if (alt) {
    AltByte(b);
    return;
  }
  if (b == kEsc) {
    state_ = State::Esc;
    escEsc_ = false;
  } else if (b == erase_) {
    Char(keys::kBackspace, false, false, false);
  } else if (b == kDelByte || b == keys::kBackspace) {
    Char(keys::kBackspace, false, true, false);  // the other backspace byte: Ctrl-H
  } else if (b == keys::kCtrlEnter) {
    Char(keys::kCtrlEnter, false, true, false);  // Ctrl-J, Ctrl-Enter on some terminals
  } else if (b == 0x00) {
    // Ctrl-Space/Ctrl-@: no key of its own.
  } else if (b < 0x20 && b != keys::kEnter && b != keys::kTab) {
    Char(b, false, true, false);
  } else {
    Char(b, false, false, false);  // Enter, Tab and the characters
  }
}

// ESC + byte, or an 8-bit meta byte: Alt + key.
void KeyDecoder::AltByte(uint8_t c) {
  if (c == erase_ || c == kDelByte || c == keys::kBackspace) {
    Ext(keys::kAltBackspace, false, false, true);
  } else if (c == keys::kEnter) {
    Ext(keys::kAltEnter, false, false, true);
  } else if (c == keys::kTab) {
    Ext(keys::kShiftTab, true, false, false);  // ESC TAB: the Linux console's Shift-Tab
  } else if (c == kEsc) {
    Ext(keys::kAltEsc, false, false, true);
  } else if (c == 0x00) {
  } else if (c < 0x20) {
    Char(c, false, true, true);
  } else {
    AltChar(c);
  }
}

void KeyDecoder::AltChar(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') {
    Ext(kAltLetter[ch - 'a'], false, false, true);
  } else if (ch >= 'A' && ch <= 'Z') {
    Ext(kAltLetter[ch - 'A'], true, false, true);
  } else if (ch >= '0' && ch <= '9') {
    Ext(keys::AltDigit(ch - '0'), false, false, true);
  } else if (uint8_t scan = AltPunctuationScan(ch)) {
    Ext(scan, false, false, true);
  } else {
    Char(ch, false, false, true);
  }
}

void KeyDecoder::AfterEsc(uint8_t b) {
  if (b == '[' || b == 'O') {
    state_ = b == '[' ? State::Csi : State::Ss3;
    seqAlt_ = escEsc_;
    escEsc_ = false;
    seq_.clear();
    return;
  }
  if (b == kEsc) {
    if (escEsc_) Char(kEsc, false, false, false);  // ESC ESC ESC: one Esc is plain
    escEsc_ = true;
    return;
  }
  state_ = State::Ground;
  if (escEsc_) {
    // ESC ESC then no sequence: the first was an Esc key, the second prefixes this byte.
    escEsc_ = false;
    Char(kEsc, false, false, false);
  }
  if (b >= 0x80) {
    utf8Alt_ = true;
    Utf8Byte(b, true, false);
  } else {
    AltByte(b);
  }
}

void KeyDecoder::CsiByte(uint8_t b) {
  if (seq_.empty() && b == '[') {
    state_ = State::LinuxFn;  // Linux console F1..F5: CSI [ A … E
    return;
  }
  // rxvt ends Shift-modified keys with '$' (CSI 2$): take it as the final byte
  // unless a private marker says the sequence is a report.
  bool privateSeq = !seq_.empty() && seq_[0] >= 0x3C && seq_[0] <= 0x3F;
  if (b == '$' && !privateSeq && !seq_.empty()) {
    state_ = State::Ground;
    DispatchCsi(b);
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {
    seq_.push_back(char(b));
    if (seq_.size() > kMaxSequence) state_ = State::Discard;
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    state_ = State::Ground;
    DispatchCsi(b);
    return;
  }
  // Not part of a sequence: drop what we had, read the byte afresh.
  state_ = State::Ground;
  Feed(b);
}

void KeyDecoder::Ss3Byte(uint8_t b) {
  if ((b >= '0' && b <= '9') || b == ';') {
    seq_.push_back(char(b));
    if (seq_.size() > kMaxSequence) state_ = State::Discard;
    return;
  }
  state_ = State::Ground;
  if (b >= 0x40 && b <= 0x7E) {
    DispatchSs3(b);
    return;
  }
  Feed(b);
}

void KeyDecoder::NavKey(int which, int mods) {
  bool shift = mods & kShift, ctrl = mods & kCtrl, alt = mods & kAlt;
  uint8_t scan = alt ? kNavAlt[which] : ctrl ? kNavCtrl[which] : kNavPlain[which];
  Ext(scan, shift, ctrl, alt);
}

void KeyDecoder::FnKey(int n, int mods) {
  bool shift = mods & kShift, ctrl = mods & kCtrl, alt = mods & kAlt;
  uint8_t scan;
  if (n <= 10) {
    int base = alt ? keys::kAltF1 : ctrl ? keys::kCtrlF1 : shift ? keys::kShiftF1 : keys::kF1;
    scan = uint8_t(base + n - 1);
  } else {
    int base = alt ? keys::kAltF11 : ctrl ? keys::kCtrlF11 : shift ? keys::kShiftF11 : keys::kF11;
    scan = uint8_t(base + n - 11);
  }
  Ext(scan, shift, ctrl, alt);
}

// The finals CSI and SS3 spell alike: arrows, Home/End and F1 to F4.
bool KeyDecoder::ArrowOrF1ToF4(uint8_t f, int mods) {
  if (int nav = NavOfFinal(f); nav >= 0) {
    NavKey(nav, mods);
    return true;
  }
  if (f < 'P' || f > 'S') return false;
  FnKey(f - 'P' + 1, mods);
  return true;
}

void KeyDecoder::DispatchSs3(uint8_t f) {
  Params p = ParseParams(seq_);
  // Old VTE: SS3 1;5 P; some others: SS3 5 P. The modifier is the last number.
  int mods = p.n > 1 ? ModsOf(p.Get(p.n - 1, 1)) : ModsOf(p.Get(0, 1));
  if (seqAlt_) mods |= kAlt;
  if (ArrowOrF1ToF4(f, mods)) return;
  switch (f) {
    // rxvt: Ctrl + arrows.
    case 'a': case 'b': case 'c': case 'd': NavKey(NavOfFinal(uint8_t(f - 'a' + 'A')), mods | kCtrl); return;
    // Keypad in application mode.
    case 'M': Char(keys::kEnter, false, false, false); return;
    case 'X': Char('=', false, false, false); return;
    default:
      if (f >= 'j' && f <= 'y') {
        static constexpr char kKeypad[] = "*+,-./0123456789";
        Char(uint8_t(kKeypad[f - 'j']), false, false, false);
      }
      return;
  }
}

void KeyDecoder::DispatchCsi(uint8_t f) {
  std::string_view s = seq_;
  char marker = 0;
  if (!s.empty() && s[0] >= 0x3C && s[0] <= 0x3F) {
    marker = s[0];
    s.remove_prefix(1);
  }
  if (marker == '?' && f == 'y' && s.ends_with('$')) {  // DECRPM: the state of a mode
    const Params p = ParseParams(s.substr(0, s.size() - 1));
    const int state = p.Get(1, 0);
    if (p.Get(0, 0) == 2026) syncUpdate_ = state == 1 || state == 2 ? ModeAnswer::Yes : ModeAnswer::No;
    return;
  }
  for (char c : s)
    if (uint8_t(c) < 0x30 || c == '<' || c == '=' || c == '>' || c == '?') return;  // intermediates: not a key
  if (marker == '?') {
    if (f == 'u') kittyReplied_ = true;  // kitty keyboard flags
    if (f == 'c') {                      // device attributes
      daReplied_ = true;
      if (syncUpdate_ == ModeAnswer::None) syncUpdate_ = ModeAnswer::No;
    }
    return;
  }
  if (marker) return;
  Params p = ParseParams(s);
  int mods = ModsOf(p.Get(1, 1));
  if (seqAlt_) mods |= kAlt;
  if (ArrowOrF1ToF4(f, mods)) return;
  switch (f) {
    case 'Z': Ext(keys::kShiftTab, true, mods & kCtrl, mods & kAlt); return;
    // rxvt: Shift + arrows.
    case 'a': case 'b': case 'c': case 'd': NavKey(NavOfFinal(uint8_t(f - 'a' + 'A')), mods | kShift); return;
    case 'u':
      if (p.sub1[1] == 3) return;  // kitty key release
      CodeKey(uint32_t(p.Get(0, 0)), mods);
      return;
    case '~': case '$': case '^': case '@': {
      int n = p.Get(0, -1);
      if (f == '$') mods |= kShift;
      if (f == '^') mods |= kCtrl;
      if (f == '@') mods |= kCtrl | kShift;
      if (n == 27 && f == '~' && p.n >= 3) {  // modifyOtherKeys: CSI 27;m;code~
        CodeKey(uint32_t(p.Get(2, 0)), mods);
        return;
      }
      if (n == 200 && f == '~') {
        state_ = State::Paste;
        pasteMatch_ = 0;
        return;
      }
      int nav = NavOfTilde(n);
      if (nav >= 0) {
        NavKey(nav, mods);
        return;
      }
      bool shift = false;
      int fn = FnOfTilde(n, &shift);
      if (fn) FnKey(fn, mods | (shift ? kShift : 0));
      return;
    }
    default:
      return;  // unknown: dropped
  }
}

// A key given by its code point (modifyOtherKeys, kitty).
void KeyDecoder::CodeKey(uint32_t code, int mods) {
  bool shift = mods & kShift, ctrl = mods & kCtrl, alt = mods & kAlt;
  switch (code) {
    case kEsc:
      if (alt) Ext(keys::kAltEsc, shift, ctrl, alt);
      else Char(kEsc, shift, ctrl, false);
      return;
    case keys::kEnter:
      if (alt) Ext(keys::kAltEnter, shift, ctrl, alt);
      else if (ctrl) Char(keys::kCtrlEnter, shift, ctrl, false);
      else Char(keys::kEnter, shift, false, false);
      return;
    case keys::kTab:
      if (alt) Ext(keys::kAltTab, shift, ctrl, alt);
      else if (ctrl) Ext(keys::kCtrlTab, shift, ctrl, false);
      else if (shift) Ext(keys::kShiftTab, shift, false, false);
      else Char(keys::kTab, false, false, false);
      return;
    case kDelByte: case keys::kBackspace:
      if (alt) Ext(keys::kAltBackspace, shift, ctrl, alt);
      else Char(keys::kBackspace, shift, ctrl, false);
      return;
    default:
      break;
  }
  if (code >= 57399 && code <= 57415) {  // kitty keypad digits and operators
    static constexpr char kKp[] = "0123456789./*-+\r=";
    code = uint8_t(kKp[code - 57399]);
    if (code == keys::kEnter) {
      CodeKey(keys::kEnter, mods);
      return;
    }
  } else if (code >= 57417 && code <= 57426) {  // kitty keypad navigation
    static constexpr int kKpNav[] = {kNavLeft, kNavRight, kNavUp,  kNavDown, kNavPgUp,
                                     kNavPgDn, kNavHome,  kNavEnd, kNavIns,  kNavDel};
    NavKey(kKpNav[code - 57417], mods);
    return;
  }
  if (code == 0 || code >= 0x110000 || (code >= 0xE000 && code <= 0xF8FF)) return;  // functional keys we do not map
  if (code < 0x20) {
    Char(uint8_t(code), shift, true, alt);
    return;
  }
  bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (alt && ctrl && !letter && code >= 0x20) {
    // Ctrl+Alt on a character key is AltGr on many keyboards (@ \ { } ~):
    // the character itself.
    alt = ctrl = false;
  }
  if (alt && code < 0x80) {
    uint8_t c = uint8_t(code);
    if (shift && c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
    size_t before = keys_.size();
    AltChar(c);
    if (keys_.size() > before) {
      keys_.back().shift = shift || keys_.back().shift;
      keys_.back().ctrl = ctrl;
    }
    return;
  }
  if (ctrl && code < 0x80) {
    uint8_t c = uint8_t(code);
    uint8_t out = c;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '[' || c == '\\' || c == ']')
      out = keys::CtrlKey(char(c));
    else if (c == '^' || c == '6') out = keys::CtrlKey('^');
    else if (c == '_' || c == '-') out = keys::CtrlKey('_');
    Char(out, shift, true, alt);
    return;
  }
  if (shift && code >= 'a' && code <= 'z') code = code - 'a' + 'A';
  size_t before = keys_.size();
  CodePoint(char32_t(code), alt, false);
  if (keys_.size() > before) {
    keys_.back().shift = shift;
    keys_.back().ctrl = ctrl;
  }
}

// One byte of a UTF-8 character (the lead byte or a continuation).
void KeyDecoder::Utf8Byte(uint8_t b, bool alt, bool paste) {
  if (utf8Need_ == 0) {
    int need;
    if (b >= 0xC2 && b <= 0xDF) need = 1;
    else if (b >= 0xE0 && b <= 0xEF) need = 2;
    else if (b >= 0xF0 && b <= 0xF4) need = 3;
    else need = 0;
    if (need == 0) {
      // Not a UTF-8 lead byte: an 8-bit meta key (Alt + byte − 128).
      if (!paste && !alt) AltByte(uint8_t(b - 0x80));
      return;
    }
    utf8_[0] = b;
    utf8Len_ = 1;
    utf8Need_ = need;
    utf8Alt_ = alt;
    return;
  }
  utf8_[utf8Len_++] = b;
  if (--utf8Need_ > 0) return;
  int len = utf8Len_;
  utf8Len_ = 0;
  char32_t cp = utf8_[0] & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (int i = 1; i < len; ++i) cp = (cp << 6) | (utf8_[i] & 0x3F);
  // Overlong forms and surrogates are not characters.
  if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
  CodePoint(cp, alt, paste);
}

// Half a UTF-8 character that went no further: a lone high byte is the 8-bit
// meta form of Alt + key; anything longer is dropped.
void KeyDecoder::FlushUtf8AsMeta() {
  int len = utf8Len_;
  bool alt = utf8Alt_;
  utf8Len_ = utf8Need_ = 0;
  if (len == 1 && !alt) AltByte(uint8_t(utf8_[0] - 0x80));
}

void KeyDecoder::CodePoint(char32_t cp, bool alt, bool paste) {
  int b;
  if (cp == 0xA7) b = keys::kCtrlU;  // § as the PC keyboard delivered it
  else b = Cp850FromCodePoint(cp);
  if (b < 0) return;  // not in code page 850
  if (paste && b < 0x20 && b != keys::kTab && b != keys::kCtrlU) return;
  if (alt && b < 0x80) {
    AltChar(uint8_t(b));
    return;
  }
  Char(uint8_t(b), false, false, alt);
}

void KeyDecoder::PasteByte(uint8_t b) {
  static constexpr char kEnd[] = "\x1b[201~";
  if (pasteMatch_ > 0) {
    if (b == uint8_t(kEnd[pasteMatch_])) {
      if (++pasteMatch_ == 6) {
        pasteMatch_ = 0;
        state_ = State::Ground;
      }
      return;
    }
    // Not the end marker after all: its bytes after the ESC were pasted text.
    int had = pasteMatch_;
    pasteMatch_ = 0;
    for (int i = 1; i < had; ++i) PasteByte(uint8_t(kEnd[i]));
  }
  if (b == kEsc) {
    pasteMatch_ = 1;
    utf8Need_ = utf8Len_ = 0;
    return;
  }
  if (utf8Need_ > 0 || b >= 0x80) {
    Utf8Byte(b, false, true);
    return;
  }
  if (b == keys::kTab || (b >= 0x20 && b < kDelByte)) Char(b, false, false, false);
  // Line breaks and other control bytes of pasted text are dropped.
}

}  // namespace platform
