#include "platform/terminal_console.h"

#include <linux/kd.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/runtime_error.h"
#include "platform/signals.h"
#include "platform/terminfo.h"

namespace platform {

namespace {

// Sequences we send (CSI = ESC [).
constexpr std::string_view kSyncBegin = "\x1b[?2026h";  // synchronized update on
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// Asked once at start: does the terminal know synchronized update (DECRQM)?
// The device attributes query behind it tells a terminal that does not
// answer the first from one whose answer is still on its way.
constexpr std::string_view kAskSyncUpdate = "\x1b[?2026$p\x1b[c";
constexpr std::string_view kAltScreenOn = "\x1b[?1049h";
constexpr std::string_view kAltScreenOff = "\x1b[?1049l";
constexpr std::string_view kCursorHide = "\x1b[?25l";
constexpr std::string_view kCursorShow = "\x1b[?25h";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4;0m";
constexpr std::string_view kKittyPush = "\x1b[>1u";  // disambiguate escape codes
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kCursorShapeDefault = "\x1b[0 q";
constexpr std::string_view kCursorBlock = "\x1b[2 q";      // steady block
constexpr std::string_view kCursorUnderline = "\x1b[4 q";  // steady underline
constexpr std::string_view kSgrReset = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
// Autowrap off while we draw: a character in the last column, or past the
// edge of a terminal that shrank before we heard of it, never wraps and so
// never scrolls the screen.
constexpr std::string_view kAutowrapOff = "\x1b[?7l";
constexpr std::string_view kAutowrapOn = "\x1b[?7h";

// UTF-8 of every cell byte as the screen shows it (PC glyphs for controls).
struct GlyphTable {
  char bytes[256][4];
  uint8_t len[256];
  GlyphTable() {
    for (int b = 0; b < 256; ++b) {
      std::string s;
      AppendUtf8(s, GlyphOf(uint8_t(b)));
      len[b] = uint8_t(s.size());
      std::memcpy(bytes[b], s.data(), s.size());
    }
  }
};
const GlyphTable& Glyphs() {
  static const GlyphTable table;
  return table;
}

// DOS colour order → ANSI colour order (swap bits 0 and 2).
int Ansi(int c) { return (c & 2) | ((c & 1) << 2) | ((c & 4) >> 2); }

void AppendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  do {
    buf[len++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out.push_back(buf[--len]);
}

// SIGWINCH; it wakes a blocked ReadKey or WaitForKey to repaint.
std::atomic<bool> g_resized{false};

void OnWinch(int) {
  g_resized.store(true);
  WakeKeyWait();
}

void InstallWinch() {
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction sa{};
  sa.sa_handler = OnWinch;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &sa, nullptr);
}

// SIGCONT: while the program was stopped, the shell put the terminal back
// into its own modes and wrote over the screen. It wakes a blocked wait, and
// the next flush enters our modes again and repaints everything.
std::atomic<bool> g_continued{false};

void OnCont(int) {
  g_continued.store(true);
  WakeKeyWait();
}

void InstallCont() {
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction sa{};
  sa.sa_handler = OnCont;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGCONT, &sa, nullptr);
}

bool MeasureFd(int fd, int* cols, int* rows) {
  winsize ws{};
  if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  *cols = ws.ws_col;
  *rows = ws.ws_row;
  return true;
}

// The terminal's size: from the output, else the input, else the minimum.
void Measure(const TerminalOptions& o, int* cols, int* rows) {
  *cols = o.minCols;
  *rows = o.minRows;
  if (!MeasureFd(o.outFd, cols, rows)) MeasureFd(o.inFd, cols, rows);
}

TerminalOptions::Repeat UseRepeat(const TerminalOptions& o) {
  using Repeat = TerminalOptions::Repeat;
  if (o.repeat != Repeat::kAsk) return o.repeat;
  const char* term = std::getenv("TERM");
  if (term == nullptr || !TerminalHasRepeat(term)) return Repeat::kOff;
  return RepeatsEveryCharacter(std::getenv("XTERM_VERSION"), std::getenv("TMUX"), std::getenv("STY")) ? Repeat::kAll
                                                                                                      : Repeat::kOn;
}

int Digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The resize handler goes in before the measurement, so that a resize between
// the two is not lost; grid and terminal size come from one measurement.
TerminalConsole::Size TerminalConsole::MeasureAtStart(const TerminalOptions& o) {
  if (o.watchResize) InstallWinch();
  Size s;
  Measure(o, &s.cols, &s.rows);
  return s;
}

TerminalConsole::TerminalConsole(const TerminalOptions& options)
    : TerminalConsole(options, MeasureAtStart(options)) {}

TerminalConsole::TerminalConsole(const TerminalOptions& options, Size size)
    : Console(std::max(size.cols, options.minCols), std::max(size.rows, options.minRows)),
      opt_(options),
      repeat_(UseRepeat(options)),
      shown_(cells_.size()) {
  termCols_ = size.cols;
  termRows_ = size.rows;
  if (::tcgetattr(opt_.inFd, &saved_) == 0) {
    haveSaved_ = true;
    uint8_t erase = saved_.c_cc[VERASE];
    decoder_.SetEraseByte(erase == 0x08 ? 0x08 : 0x7F);
  }
  int kbType = 0;
  isVt_ = ::ioctl(opt_.inFd, KDGKBTYPE, &kbType) == 0;
  // Registered first: from here on every way out restores the terminal.
  std::string reset = LeaveSequence();
  RegisterTerminalRestore(opt_.inFd, opt_.outFd, haveSaved_ ? &saved_ : nullptr, reset.c_str());
  InstallCont();
  EnterModes(true);
}

TerminalConsole::~TerminalConsole() { Restore(); }

std::string TerminalConsole::EnterSequence(bool first) const {
  std::string s;
  if (opt_.alternateScreen) {
    s += kAltScreenOn;
  } else if (first) {
    // The normal screen: scroll what the terminal shows into its scroll-back
    // instead of painting over it.
    s += "\x1b[";
    AppendNumber(s, termRows_.load());
    s += ";1H";
    s.append(size_t(termRows_.load()), '\n');
    s += "\x1b[H";
  }
  s += kCursorHide;
  s += kAutowrapOff;
  s += kPasteOn;
  if (opt_.extendedKeys) {
    s += kModifyOtherKeysOn;
    s += kKittyPush;
  }
  if (first) s += kAskSyncUpdate;
  return s;
}

std::string TerminalConsole::LeaveSequence() const {
  // A signal may end the program in the middle of a flush: end its
  // synchronized update, or the terminal would hold back what follows.
  std::string s(kSyncEnd);
  if (opt_.extendedKeys) {
    s += kKittyPop;
    s += kModifyOtherKeysOff;
  }
  s += kPasteOff;
  s += kCursorShapeDefault;
  s += kSgrReset;
  s += kCursorShow;
  s += kAutowrapOn;
  if (opt_.alternateScreen) s += kAltScreenOff;
  return s;
}

void TerminalConsole::SetRawMode() {
  if (!haveSaved_) return;
  termios raw = saved_;
  // No echo, no line editing, Ctrl-C/Ctrl-Z/Ctrl-\ and Ctrl-S/Ctrl-Q are keys.
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(opt_.inFd, TCSANOW, &raw);
}

// Caller holds mutex_ (or is the constructor).
void TerminalConsole::EnterModes(bool first) {
  SetRawMode();
  WriteAll(EnterSequence(first));
  active_ = true;
  fullRedraw_ = true;
  clearNext_ = !first || opt_.alternateScreen;
  outX_ = outY_ = -1;
  outAttr_ = -1;
  outCursorVisible_ = 0;
  outCursorShape_ = -1;
}

void TerminalConsole::LeaveModes(bool forGood) {
  std::string s;
  if (!opt_.alternateScreen && forGood) {
    // The table stays on the normal screen; the shell goes on where the
    // program left its cursor.
    int y = std::clamp(cursorY_, 1, std::min(rows_, termRows_.load()));
    int x = std::clamp(cursorX_, 1, std::min(cols_, termCols_.load()));
    s += "\x1b[";
    AppendNumber(s, y);
    s += ';';
    AppendNumber(s, x);
    s += 'H';
  }
  s += LeaveSequence();
  WriteAll(s);
  if (haveSaved_) ::tcsetattr(opt_.inFd, forGood ? TCSAFLUSH : TCSADRAIN, &saved_);
  active_ = false;
}

void TerminalConsole::WriteAll(std::string_view bytes) {
  if (!BeginTerminalOutput()) return;  // restored by a signal meanwhile
  size_t done = 0;
  int idle = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(opt_.outFd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
      idle = 0;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && ++idle < 100) {
      pollfd p{opt_.outFd, POLLOUT, 0};
      ::poll(&p, 1, 50);
      continue;
    }
    break;  // the terminal is gone; nothing more to show
  }
  EndTerminalOutput();
  if (done < bytes.size()) {
    // What the terminal shows is unsure now (perhaps a sequence cut in two):
    // the next flush clears and paints everything from a known state.
    fullRedraw_ = true;
    clearNext_ = true;
    outX_ = outY_ = -1;
    outAttr_ = -1;
  }
  bytesWritten_ += done;
  ++writes_;
}

void TerminalConsole::CheckResize() {
  if (!g_resized.exchange(false)) return;
  int c, r;
  Measure(opt_, &c, &r);
  termCols_ = c;
  termRows_ = r;
  fullRedraw_ = true;
  clearNext_ = true;
}

void TerminalConsole::AppendSgr(std::string& out, uint8_t attr) {
  bool blinkMode = !brightBackground_;
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  bool high = attr & 0x80;
  int fgCode = fg < 8 ? 30 + Ansi(fg) : 90 + Ansi(fg & 7);
  int bgCode = (high && !blinkMode) ? 100 + Ansi(bg) : 40 + Ansi(bg);
  bool blink = high && blinkMode;
  out += "\x1b[";
  int prev = outAttr_;
  int prevFg = prev & 0x0F;
  // Some terminals draw 90-97 as bold, which only SGR 0 takes back.
  if (prev < 0 || (prevFg >= 8 && fg < 8)) {
    out += "0;";
    AppendNumber(out, fgCode);
    out += ';';
    AppendNumber(out, bgCode);
    if (blink) out += ";5";
  } else {
    bool prevBlink = (prev & 0x80) && blinkMode;
    int prevBgCode = ((prev & 0x80) && !blinkMode) ? 100 + Ansi((prev >> 4) & 7) : 40 + Ansi((prev >> 4) & 7);
    bool any = false;
    auto sep = [&] { if (any) out += ';'; any = true; };
    if (fg != prevFg) { sep(); AppendNumber(out, fgCode); }
    if (bgCode != prevBgCode) { sep(); AppendNumber(out, bgCode); }
    if (blink != prevBlink) { sep(); out += blink ? "5" : "25"; }
  }
  out += 'm';
  outAttr_ = attr;
}

// Only moves that cannot scroll: a line feed would scroll the whole screen
// if the terminal's cursor were on its last row rather than where we think.
void TerminalConsole::AppendMove(std::string& out, int x, int y) {
  if (outX_ == x && outY_ == y) return;
  if (outY_ == y && outX_ > 0 && x > outX_) {
    out += "\x1b[";
    if (x - outX_ > 1) AppendNumber(out, x - outX_);
    out += 'C';  // cursor forward
  } else if (outX_ > 0 && outY_ == y && x == 1) {
    out += '\r';
  } else {
    out += "\x1b[";
    if (y != 1 || x != 1) AppendNumber(out, y);
    if (x != 1) {
      out += ';';
      AppendNumber(out, x);
    }
    out += 'H';
  }
  outX_ = x;
  outY_ = y;
}

int TerminalConsole::RepeatRun(size_t row, int x, int maxX, bool all) const {
  const Cell c = cells_[row + size_t(x - 1)];
  // terminfo's "rep" takes its character as one byte (%c) and promises no
  // more: some terminals (tmux 3.3) repeat no UTF-8 character.
  const int glyphBytes = Glyphs().len[c.ch];
  if (glyphBytes != 1 && repeat_ != TerminalOptions::Repeat::kAll) return 0;
  int needed = 0;  // the last cell of the run that must be sent
  for (int k = x + 1; k <= maxX; ++k) {
    const size_t j = row + size_t(k - 1);
    if (cells_[j] != c) break;
    if (all || (dirty_[j] && cells_[j] != shown_[j])) needed = k - x;
  }
  // CSI n b against the character n times.
  return needed * glyphBytes > 3 + Digits(needed) ? needed : 0;
}

// Caller holds mutex_.
void TerminalConsole::Render(std::string& out) {
  const GlyphTable& g = Glyphs();
  bool all = fullRedraw_;
  int tc = termCols_.load(), tr = termRows_.load();
  int maxX = std::min(cols_, tc), maxY = std::min(rows_, tr);
  bool cursorHidden = false;
  auto hideCursor = [&] {
    if (!cursorHidden && outCursorVisible_ != 0) out += kCursorHide;
    cursorHidden = true;
    outCursorVisible_ = 0;
  };
  if (all) {
    hideCursor();
    if (clearNext_) {
      out += kClearScreen;
      outX_ = outY_ = 1;
      outAttr_ = -1;
    }
    clearNext_ = false;
  }
  for (int y = 1; y <= maxY; ++y) {
    size_t row = size_t(y - 1) * cols_;
    for (int x = 1; x <= maxX; ++x) {
      size_t i = row + (x - 1);
      if (!all && (!dirty_[i] || cells_[i] == shown_[i])) continue;
      const Cell c = cells_[i];
      hideCursor();
      // A short gap of cells that look as they should: send them again
      // rather than a cursor move.
      if (outY_ == y && outX_ > 0 && x > outX_ && x - outX_ <= 3) {
        bool cheap = true;
        for (int k = outX_; k < x && cheap; ++k) {
          const Cell& s = cells_[row + (k - 1)];
          cheap = s.attr == outAttr_ && g.len[s.ch] == 1;
        }
        if (cheap)
          for (int k = outX_; k < x; ++k) out += char(g.bytes[cells_[row + (k - 1)].ch][0]);
        if (cheap) outX_ = x;
      }
      AppendMove(out, x, y);
      if (c.attr != outAttr_) AppendSgr(out, c.attr);
      out.append(g.bytes[c.ch], g.len[c.ch]);
      shown_[i] = c;
      int more = repeat_ != TerminalOptions::Repeat::kOff ? RepeatRun(row, x, maxX, all) : 0;
      if (more > 0) {
        out += "\x1b[";
        AppendNumber(out, more);
        out += 'b';  // REP: the character again, `more` times
        std::fill_n(shown_.begin() + ptrdiff_t(i) + 1, more, c);
        x += more;
        outX_ += more;
      }
      // Past the last column the terminal's cursor position is unsure.
      if (++outX_ > tc) outX_ = outY_ = -1;
    }
  }
  std::fill(dirty_.begin(), dirty_.end(), 0);
  fullRedraw_ = false;
  changed_ = false;

  // The cursor: shape, place, visibility.
  bool wantVisible = cursorVisible_ && cursorX_ >= 1 && cursorY_ >= 1 && cursorX_ <= maxX && cursorY_ <= maxY;
  if (wantVisible) {
    int shape = cursorShape_ == CursorShape::Underline ? 0 : 1;
    if (shape != outCursorShape_) {
      out += shape == 0 ? kCursorUnderline : kCursorBlock;
      outCursorShape_ = shape;
    }
    AppendMove(out, cursorX_, cursorY_);
    if (outCursorVisible_ != 1) out += kCursorShow;
    outCursorVisible_ = 1;
  } else if (outCursorVisible_ != 0) {
    out += kCursorHide;
    outCursorVisible_ = 0;
  }
}

void TerminalConsole::HoldFrames(int64_t ms) {
  std::lock_guard lock(mutex_);
  holdUntilMs_ = RealMs() + ms;
}

void TerminalConsole::EndHold() {
  std::lock_guard lock(mutex_);
  holdUntilMs_ = 0;
}

void TerminalConsole::Flush() {
  std::lock_guard lock(mutex_);
  if (!active_ || TerminalRestored()) return;
  if (holdUntilMs_ != 0) {
    if (RealMs() < holdUntilMs_) return;
    holdUntilMs_ = 0;
  }
  if (g_continued.exchange(false)) {
    g_resized = true;  // the size may have changed while stopped
    EnterModes(false);
  }
  CheckResize();
  // Idle waits flush too: without a change there is nothing to compare.
  if (!changed_ && !fullRedraw_) return;
  std::string& out = flushBuffer_;
  out.clear();
  // The markers are wasted bytes on a terminal that does not know them.
  const bool framed = !syncUnknown_.load();
  if (framed) out += kSyncBegin;
  size_t start = out.size();
  Render(out);
  if (out.size() == start) return;  // nothing changed
  if (framed) out += kSyncEnd;
  WriteAll(out);
}

// Reads what the terminal has within waitMs (-1: until something comes) and
// settles a pending escape whose time is up. Caller holds ioMutex_.
// Returns false when the wait was cut short by a wake-up (resize, WakeKeyWait).
bool TerminalConsole::Fill(int waitMs) {
  const int wakeFd = KeyWaitWakeFd();
  pollfd p[2] = {{opt_.inFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  int n = ::poll(p, wakeFd >= 0 ? 2 : 1, waitMs);
  bool woken = false;
  if (n > 0 && wakeFd >= 0 && (p[1].revents & POLLIN)) {
    TakeKeyWaitWakeUps();
    woken = true;
  }
  if (n > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    uint8_t buf[4096];
    ssize_t got = ::read(opt_.inFd, buf, sizeof buf);
    if (got > 0) {
      decoder_.Feed(std::string_view(reinterpret_cast<const char*>(buf), size_t(got)));
      if (decoder_.SyncUpdateUnknown()) syncUnknown_.store(true);
      lastInputMs_ = RealMs();
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputClosed_ = true;
    }
  }
  if (decoder_.Waiting() && RealMs() - lastInputMs_ >= opt_.escapeTimeoutMs) decoder_.Timeout();
  return !woken;
}

// Caller holds ioMutex_.
uint8_t TerminalConsole::TakeKey() {
  KeyEvent k = decoder_.Next();
  shift_ = k.shift;
  ctrl_ = k.ctrl;
  alt_ = k.alt;
  if (k.ch == 0) {
    pendingScan_ = k.scan;
    return 0;
  }
  return k.ch;
}

bool TerminalConsole::KeyPressed() {
  Flush();
  std::lock_guard lock(ioMutex_);
  // A closed terminal answers "key pressed", so that ReadKey reports it
  // rather than the idle loop polling forever.
  if (pendingScan_ >= 0 || decoder_.HasKey() || inputClosed_) return true;
  Fill(0);
  return decoder_.HasKey() || inputClosed_;
}

bool TerminalConsole::WaitForKey(int64_t deadlineMs) {
  EndHold();
  for (;;) {
    Flush();
    std::lock_guard lock(ioMutex_);
    if (pendingScan_ >= 0 || decoder_.HasKey() || inputClosed_) return true;
    int64_t wait = -1;
    if (deadlineMs != kNoDeadline) {
      wait = deadlineMs - NowMs();
      if (wait <= 0) return false;
    }
    // The rest of an escape sequence is due sooner.
    if (decoder_.Waiting()) {
      const int64_t escape = std::max<int64_t>(0, lastInputMs_ + opt_.escapeTimeoutMs - RealMs());
      wait = wait < 0 ? escape : std::min(wait, escape);
    }
    if (!Fill(int(std::min<int64_t>(wait, 24 * 3600 * 1000)))) return false;
  }
}

uint8_t TerminalConsole::ReadKey() {
  {
    std::lock_guard lock(ioMutex_);
    if (pendingScan_ >= 0) {
      uint8_t scan = uint8_t(pendingScan_);
      pendingScan_ = -1;
      return scan;
    }
  }
  EndHold();
  for (;;) {
    Flush();
    std::lock_guard lock(ioMutex_);
    if (decoder_.HasKey()) return TakeKey();
    if (inputClosed_) {
      // The terminal went away: SIGHUP ends the program through the exit
      // hook; if nothing does, end as a read error.
      ThrowIoError(EIO, false, "terminal input closed");
    }
    int wait = -1;
    if (decoder_.Waiting()) wait = int(std::max<int64_t>(0, lastInputMs_ + opt_.escapeTimeoutMs - RealMs()));
    Fill(wait);
  }
}

void TerminalConsole::Beep() {
  std::lock_guard lock(mutex_);
  if (active_ && !TerminalRestored()) WriteAll("\a");
}

void TerminalConsole::Tone(int hz, int ms) {
  if (ms <= 0) return;
  if (isVt_ && hz > 0) {
    // KDMKTONE: period in clock ticks of the PC timer, length in ms.
    int period = 1193180 / std::clamp(hz, 20, 32767);
    ::ioctl(opt_.inFd, KDMKTONE, (static_cast<unsigned long>(std::min(ms, 0xFFFF)) << 16) | unsigned(period));
  }
  SleepMs(ms);
}

void TerminalConsole::Suspend() {
  std::lock_guard lock(mutex_);
  if (!active_ || TerminalRestored()) return;
  LeaveModes(false);
}

void TerminalConsole::Resume() {
  {
    std::lock_guard lock(mutex_);
    if (active_ || TerminalRestored() || restored_) return;
    g_resized = true;  // the child may have changed the size
    CheckResize();
    EnterModes(false);
  }
  {
    std::lock_guard lock(ioMutex_);
    pendingScan_ = -1;
    decoder_ = KeyDecoder(decoder_.EraseByte());
  }
  Flush();
}

void TerminalConsole::Restore() {
  std::lock_guard lock(mutex_);
  if (restored_) return;
  restored_ = true;
  if (active_ && !TerminalRestored()) LeaveModes(true);
  active_ = false;
  UnregisterTerminalRestore();
}

std::unique_ptr<Console> OpenTerminal(const TerminalOptions& o) { return std::make_unique<TerminalConsole>(o); }

void TerminalConsole::SetNumLock(bool on) {
  int fd = 0;
  int kbType = 0;
  if (::ioctl(fd, KDGKBTYPE, &kbType) != 0) return;  // not a virtual console
  unsigned char flags = 0;
  if (::ioctl(fd, KDGKBLED, &flags) != 0) return;
  flags = on ? (flags | K_NUMLOCK) : (flags & ~K_NUMLOCK);
  ::ioctl(fd, KDSKBLED, (unsigned long)flags);
  // The LEDs follow the flags again.
  ::ioctl(fd, KDSETLED, (unsigned long)0xFF);
}

}  // namespace platform
