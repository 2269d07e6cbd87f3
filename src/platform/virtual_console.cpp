#include "platform/virtual_console.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/clock.h"
#include "platform/cp850.h"

namespace platform {

// Wake-ups left over from an earlier console belong to no wait of this one.
VirtualConsole::VirtualConsole(int cols, int rows) : Console(cols, rows) { TakeKeyWaitWakeUps(); }

void VirtualConsole::Type(std::string_view bytes) {
  for (unsigned char b : bytes) Key(b);
}

void VirtualConsole::Key(uint8_t ch, bool shift, bool ctrl, bool alt) {
  std::lock_guard lock(mutex_);
  Item it;
  it.byte = ch;
  it.shift = shift;
  it.ctrl = ctrl;
  it.alt = alt;
  script_.push_back(it);
}

void VirtualConsole::Extended(uint8_t scan, bool shift, bool ctrl, bool alt) {
  Key(0, shift, ctrl, alt);
  Key(scan, shift, ctrl, alt);
}

void VirtualConsole::Pause(int ms) {
  std::lock_guard lock(mutex_);
  Item it;
  it.pause = true;
  it.ms = ms;
  script_.push_back(it);
}

size_t VirtualConsole::PendingScript() const {
  std::lock_guard lock(mutex_);
  return script_.size();
}

// Drops pauses whose time has come; true when a key is at the front.
bool VirtualConsole::SkipElapsedPauses() {
  int64_t now = NowMs();
  std::lock_guard lock(mutex_);
  while (!script_.empty() && script_.front().pause) {
    Item& p = script_.front();
    if (p.deadline < 0) p.deadline = now + p.ms;
    if (now < p.deadline) return false;
    script_.pop_front();
  }
  return !script_.empty();
}

bool VirtualConsole::KeyPressed() {
  if (SkipElapsedPauses()) {
    idlePolls_ = 0;
    return true;
  }
  bool empty;
  {
    std::lock_guard lock(mutex_);
    empty = script_.empty();
  }
  if (empty) CountIdlePoll();
  return false;
}

// A program polling an empty script forever would hang the test. Waiting
// on real work (a background thread writing a file) polls too, so the
// streak must also last a while in real time before it counts as a hang.
void VirtualConsole::CountIdlePoll() {
  auto now = std::chrono::steady_clock::now();
  if (idlePolls_++ == 0) idleSince_ = now;
  if (idlePolls_ > 100000 && now - idleSince_ > std::chrono::seconds(5)) throw ScriptExhausted();
}

bool VirtualConsole::WaitForKey(int64_t deadlineMs) {
  for (;;) {
    // A wake-up first, as on the terminal: the news it brings may come
    // before a key that is there at the same time.
    if (TakeKeyWaitWakeUps()) return false;
    if (SkipElapsedPauses()) {
      idlePolls_ = 0;
      return true;
    }
    const int64_t now = NowMs();
    if (deadlineMs != kNoDeadline && now >= deadlineMs) return false;
    int64_t until = deadlineMs;
    bool empty;
    {
      std::lock_guard lock(mutex_);
      empty = script_.empty();
      // SkipElapsedPauses has given the pause in front its end.
      if (!empty) until = until == kNoDeadline ? script_.front().deadline : std::min(until, script_.front().deadline);
    }
    if (until == kNoDeadline) {
      // Nothing scripted, nothing due: only a background thread can end this.
      pollfd p{KeyWaitWakeFd(), POLLIN, 0};
      if (p.fd >= 0 && ::poll(&p, 1, 5000) > 0 && TakeKeyWaitWakeUps()) return false;
      throw ScriptExhausted();
    }
    if (empty) CountIdlePoll();
    if (FakeClock* fake = TheFakeClock()) {
      fake->Advance(until - now);
    } else {
      pollfd p{KeyWaitWakeFd(), POLLIN, 0};
      ::poll(&p, p.fd >= 0 ? 1 : 0, int(std::min<int64_t>(until - now, 24 * 3600 * 1000)));
    }
  }
}

uint8_t VirtualConsole::ReadKey() {
  for (;;) {
    if (SkipElapsedPauses()) break;
    int64_t wait = -1;
    {
      std::lock_guard lock(mutex_);
      if (script_.empty()) throw ScriptExhausted();
      wait = script_.front().deadline - NowMs();
    }
    if (FakeClock* fake = TheFakeClock()) fake->Advance(wait > 0 ? wait : 0);
    else SleepMs(int(wait > 0 ? wait : 0));
  }
  std::lock_guard lock(mutex_);
  Item it = script_.front();
  script_.pop_front();
  shift_ = it.shift;
  ctrl_ = it.ctrl;
  alt_ = it.alt;
  idlePolls_ = 0;
  return it.byte;
}

void VirtualConsole::Tone(int hz, int ms) {
  {
    std::lock_guard lock(mutex_);
    tones_.emplace_back(hz, ms);
  }
  SleepMs(ms);
}

std::string VirtualConsole::RowText(int y) const { return Text(1, y, cols_); }

std::string VirtualConsole::Text(int x, int y, int n) const {
  std::string s;
  for (int i = 0; i < n; ++i) s += char(GetCell(x + i, y).ch);
  return s;
}

uint8_t VirtualConsole::AttrAt(int x, int y) const { return GetCell(x, y).attr; }
char VirtualConsole::CharAt(int x, int y) const { return char(GetCell(x, y).ch); }

std::string VirtualConsole::RowUtf8(int y) const {
  std::string out;
  for (int x = 1; x <= cols_; ++x) AppendUtf8(out, GlyphOf(GetCell(x, y).ch));
  return out;
}

std::string VirtualConsole::Dump() const {
  std::string out;
  for (int y = 1; y <= rows_; ++y) out += RowUtf8(y) + "\n";
  return out;
}

}  // namespace platform
