/*
 * Keeps the process-wide console, the wake-up pipe of WaitForKey and the backend-independent cell
 * grid. Every cell write takes mutex_, clips to the grid and goes through Put, which records
 * changed cells in dirty_ and sets changed_ for the backends' Flush. The pipe is made once, with
 * the first Console, and FlushBeforeWait lets sleeps of the installing thread show pending output.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/clock.h"

namespace platform {

namespace {
std::unique_ptr<Console> g_console;
std::atomic<std::thread::id> g_consoleThread;  // the thread that installed the console

// The wake-up of WaitForKey: a pipe, because a signal handler may write it
// and a pipe keeps a wake-up that comes before the wait. Made with the first
// console and kept for the life of the process.
std::atomic<int> g_wakeRead{-1}, g_wakeWrite{-1};
std::once_flag g_wakeOnce;

void OpenWakePipe() {
  std::call_once(g_wakeOnce, [] {
    int p[2];
    // Non-blocking ends: a write to a full pipe and the draining read return instead of blocking;
    // if pipe2 fails, both ends stay -1 and the wake-up functions do nothing.
    if (::pipe2(p, O_NONBLOCK | O_CLOEXEC) != 0) return;
    g_wakeRead = p[0];
    g_wakeWrite = p[1];
  });
}
}  // namespace

void WakeKeyWait() {
  const int fd = g_wakeWrite.load();
  if (fd < 0) return;
  // errno is restored because this may run inside a signal handler.
  const int saved = errno;
  const char c = 1;
  // A full pipe holds wake-ups enough.
  [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
  errno = saved;
}

int KeyWaitWakeFd() { return g_wakeRead.load(); }

bool TakeKeyWaitWakeUps() {
  const int fd = g_wakeRead.load();
  if (fd < 0) return false;
  bool any = false;
  char buf[64];
  while (::read(fd, buf, sizeof buf) > 0) any = true;
  return any;
}

// Needs an installed console; HasConsole tells whether there is one.
Console& TheConsole() { return *g_console; }
void SetConsole(std::unique_ptr<Console> console) {
  g_console = std::move(console);
  g_consoleThread = std::this_thread::get_id();
}

void FlushBeforeWait() {
  // Only the installing (main) thread: a background thread must not touch a
  // console that the main thread may be replacing.
  if (std::this_thread::get_id() == g_consoleThread.load() && g_console) {
    // EndHold comes first, so frames held by HoldFrames are sent by this Flush.
    g_console->EndHold();
    g_console->Flush();
  }
}
bool HasConsole() { return g_console != nullptr; }

Console::Console(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(size_t(cols) * rows), dirty_(size_t(cols) * rows, 1) {
  OpenWakePipe();
}

// Callers hold mutex_ and pass coordinates inside the grid; an unchanged cell leaves dirty_ and
// changed_ as they were.
void Console::Put(int x, int y, Cell c) {
  Cell& cell = At(x, y);
  if (cell != c) {
    cell = c;
    dirty_[size_t(y - 1) * cols_ + (x - 1)] = 1;
    changed_ = true;
  }
}

void Console::WriteText(int x, int y, std::string_view text, uint8_t attr) {
  std::lock_guard lock(mutex_);
  if (y < 1 || y > rows_) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int cx = x + int(i);
    if (cx > cols_) break;
    // Cells left of column 1 are skipped, not shifted: x -1 with "abc" writes only 'c', at column
    // 1.
    if (cx >= 1) Put(cx, y, Cell{uint8_t(text[i]), attr});
  }
}

void Console::WriteAttrs(int x, int y, int n, uint8_t attr) {
  std::lock_guard lock(mutex_);
  if (y < 1 || y > rows_) return;
  for (int i = 0; i < n; ++i) {
    int cx = x + i;
    if (cx > cols_) break;
    if (cx >= 1) Put(cx, y, Cell{At(cx, y).ch, attr});
  }
}

Cell Console::GetCell(int x, int y) const {
  std::lock_guard lock(mutex_);
  return Inside(x, y) ? At(x, y) : Cell{};
}

std::vector<Cell> Console::ReadBlock(int x1, int y1, int x2, int y2) const {
  std::lock_guard lock(mutex_);
  std::vector<Cell> out;
  if (x2 < x1 || y2 < y1) return out;
  out.reserve(size_t(x2 - x1 + 1) * (y2 - y1 + 1));
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.push_back(Inside(x, y) ? At(x, y) : Cell{});
  return out;
}

void Console::WriteBlock(int x1, int y1, int x2, int y2, const std::vector<Cell>& cells) {
  std::lock_guard lock(mutex_);
  if (x2 < x1 || y2 < y1) return;
  size_t i = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x, ++i) {
      // The index also advances for skipped outside cells, so a vector from ReadBlock of the same
      // rectangle lines up cell for cell; a short vector ends the write.
      if (i >= cells.size()) return;
      if (Inside(x, y)) Put(x, y, cells[i]);
    }
}

void Console::Clear(uint8_t attr, uint8_t ch) {
  std::lock_guard lock(mutex_);
  for (int y = 1; y <= rows_; ++y)
    for (int x = 1; x <= cols_; ++x) Put(x, y, Cell{ch, attr});
}

void Console::SetCursorPos(int x, int y) {
  std::lock_guard lock(mutex_);
  if (cursorX_ == x && cursorY_ == y) return;
  cursorX_ = x;
  cursorY_ = y;
  changed_ = true;
}
int Console::CursorX() const { std::lock_guard lock(mutex_); return cursorX_; }
int Console::CursorY() const { std::lock_guard lock(mutex_); return cursorY_; }

void Console::SetCursorVisible(bool visible) {
  std::lock_guard lock(mutex_);
  if (cursorVisible_ != visible) changed_ = true;
  cursorVisible_ = visible;
}
bool Console::CursorVisible() const { std::lock_guard lock(mutex_); return cursorVisible_; }
void Console::SetCursorShape(CursorShape shape) {
  std::lock_guard lock(mutex_);
  if (cursorShape_ != shape) changed_ = true;
  cursorShape_ = shape;
}
CursorShape Console::GetCursorShape() const { std::lock_guard lock(mutex_); return cursorShape_; }

void Console::SetBrightBackground(bool on) {
  std::lock_guard lock(mutex_);
  if (brightBackground_ != on) {
    brightBackground_ = on;
    // Bit 7 changes meaning in every cell, so the whole grid is sent again.
    fullRedraw_ = true;
  }
}
bool Console::BrightBackground() const { std::lock_guard lock(mutex_); return brightBackground_; }

void Console::Invalidate() { std::lock_guard lock(mutex_); fullRedraw_ = true; }

void Console::Tone(int, int ms) { SleepMs(ms); }

}  // namespace platform
