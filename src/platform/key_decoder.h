// Turns the bytes a terminal sends into the keys of the PC keyboard: one
// character byte, or 0 + scan code for an extended key, with the modifiers.
// Pure and bounded: fed bytes, told when the escape time has passed, never
// blocks, drops what it does not understand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

struct KeyEvent {
  uint8_t ch = 0;    // character byte (code page 850); 0 for an extended key
  uint8_t scan = 0;  // scan code when ch == 0
  bool shift = false, ctrl = false, alt = false;
  bool operator==(const KeyEvent&) const = default;
};

class KeyDecoder {
 public:
  // eraseByte: the byte termios reports as VERASE (Backspace); the other of
  // 0x7F/0x08 is Ctrl-Backspace.
  explicit KeyDecoder(uint8_t eraseByte = 0x7F);
  void SetEraseByte(uint8_t b) { erase_ = b; }
  uint8_t EraseByte() const { return erase_; }

  void Feed(std::string_view bytes);
  void Feed(uint8_t b);
  // True while the input so far ends in something that only more input or the
  // escape timeout can decide (lone ESC, half a sequence, half a character).
  bool Waiting() const;
  // The escape time passed without more input: decide what is waiting.
  void Timeout();

  bool HasKey() const { return !keys_.empty(); }
  size_t Queued() const { return keys_.size(); }
  KeyEvent Next();  // the oldest key; call only when HasKey()
  // The terminal answered the kitty keyboard query (CSI ? flags u).
  bool KittyReplied() const { return kittyReplied_; }
  bool DeviceAttributesReplied() const { return daReplied_; }
  // The terminal does not know synchronized update (mode 2026): it said so
  // (DECRPM 0 or 4), or it answered the device attributes query sent after
  // the mode query without answering the mode query first.
  bool SyncUpdateUnknown() const { return syncUpdate_ == ModeAnswer::No; }
  bool InPaste() const { return state_ == State::Paste; }

  // At most this many keys wait; more are dropped (a huge paste is cut).
  static constexpr size_t kMaxQueued = 65536;

 private:
  enum class State { Ground, Esc, Csi, LinuxFn, Ss3, Discard, Paste };
  void Ground(uint8_t b, bool alt);
  void AfterEsc(uint8_t b);
  void AltByte(uint8_t c);
  void CsiByte(uint8_t b);
  void Ss3Byte(uint8_t b);
  void PasteByte(uint8_t b);
  void DispatchCsi(uint8_t final);
  void DispatchSs3(uint8_t final);
  bool ArrowOrF1ToF4(uint8_t final, int mods);
  void Utf8Byte(uint8_t b, bool alt, bool paste);
  void FlushUtf8AsMeta();
  void CodePoint(char32_t cp, bool alt, bool paste);
  // Character key with modifiers (modifyOtherKeys and kitty forms).
  void CodeKey(uint32_t code, int mods);
  void Push(KeyEvent k);
  void Char(uint8_t ch, bool shift, bool ctrl, bool alt);
  void Ext(uint8_t scan, bool shift, bool ctrl, bool alt);
  void NavKey(int which, int mods);
  void FnKey(int n, int mods);
  void AltChar(uint8_t ch);

  uint8_t erase_;
  State state_ = State::Ground;
  bool escEsc_ = false;  // ESC ESC seen (rxvt's Alt + sequence)
  bool seqAlt_ = false;  // the sequence being read had an extra ESC in front
  std::string seq_;      // parameter and intermediate bytes of the sequence
  // UTF-8 character being collected.
  uint8_t utf8_[4] = {};
  int utf8Len_ = 0, utf8Need_ = 0;
  bool utf8Alt_ = false;
  // Progress through the paste end marker ESC [ 2 0 1 ~.
  int pasteMatch_ = 0;
  std::deque<KeyEvent> keys_;
  bool kittyReplied_ = false, daReplied_ = false;
  enum class ModeAnswer { None, Yes, No };
  ModeAnswer syncUpdate_ = ModeAnswer::None;
};

}  // namespace platform
