// The console: a grid of character/attribute cells that is the truth of what
// the screen shows, plus the keyboard. Two backends: TerminalConsole (a real
// Linux terminal) and VirtualConsole (tests). All coordinates here are 1-based
// and absolute; writes outside the grid are cut.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

class Console {
 public:
  Console(int cols, int rows);
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // --- cells (thread-safe) ---
  // Characters of text (code page 850 bytes) from (x, y) rightwards, no wrap.
  void WriteText(int x, int y, std::string_view text, uint8_t attr);
  // New attribute for n cells from (x, y), characters kept.
  void WriteAttrs(int x, int y, int n, uint8_t attr);
  Cell GetCell(int x, int y) const;
  // Block copy of the rectangle (x1,y1)-(x2,y2), row by row; parts outside the
  // screen read as blank cells and are skipped on write.
  std::vector<Cell> ReadBlock(int x1, int y1, int x2, int y2) const;
  void WriteBlock(int x1, int y1, int x2, int y2, const std::vector<Cell>& cells);
  // Every cell to ch/attr.
  void Clear(uint8_t attr, uint8_t ch = ' ');
  // Moves the rows of the rectangle (x1,y1)-(x2,y2) up by `lines` (down for a
  // negative count) in one step; the rows left behind become `fill`. Cut to
  // the screen.
  void ScrollRegion(int x1, int y1, int x2, int y2, int lines, Cell fill);

  // --- cursor ---
  void SetCursorPos(int x, int y);
  int CursorX() const;
  int CursorY() const;
  void SetCursorVisible(bool visible);
  bool CursorVisible() const;
  void SetCursorShape(CursorShape shape);
  CursorShape GetCursorShape() const;

  // Bit 7 of the attribute: bright background (true, default) or blink.
  void SetBrightBackground(bool on);
  bool BrightBackground() const;

  // Send what changed since the last flush to the device. Reading a key and
  // sleeping flush first, so callers rarely need this.
  virtual void Flush() {}
  // Send the whole grid again on the next flush.
  void Invalidate();
  // Flushes send nothing for up to ms, or until the program waits for a key
  // or sleeps: a screen built in several steps (the start) goes out as one
  // frame, while a slow one still shows its progress after ms.
  virtual void HoldFrames(int64_t /*ms*/) {}
  // Ends such a hold; the waits call it.
  virtual void EndHold() {}

  // --- keyboard: DOS key bytes, 0 + scan code for extended keys ---
  virtual bool KeyPressed() = 0;
  virtual uint8_t ReadKey() = 0;  // blocks until a key is there
  // Sleeps until a key is there (true) or, without one, until the platform
  // clock reaches deadlineMs (kNoDeadline: no limit) or WakeKeyWait is called
  // (false). Flushes first. A false return may come early: the caller looks
  // at what it waits for and waits again.
  virtual bool WaitForKey(int64_t deadlineMs) = 0;
  bool ShiftHeld() const { return shift_; }
  bool CtrlHeld() const { return ctrl_; }
  bool AltHeld() const { return alt_; }

  // --- sound ---
  virtual void Beep() {}
  virtual void Tone(int hz, int ms);  // default: silence of that length
  // The Num Lock LED and toggle on a Linux virtual console; elsewhere nothing.
  virtual void SetNumLock(bool /*on*/) {}

  // --- handing the terminal to a child process ---
  virtual void Suspend() {}  // cooked mode, normal screen
  virtual void Resume() {}   // raw mode again, everything repainted
  // Restore the terminal for good (exit paths); safe to call more than once
  // and from a signal handler's path.
  virtual void Restore() {}

 protected:
  // Backends read the grid under the lock.
  mutable std::mutex mutex_;
  int cols_, rows_;
  std::vector<Cell> cells_;
  int cursorX_ = 1, cursorY_ = 1;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::Underline;
  bool brightBackground_ = true;
  bool fullRedraw_ = true;
  // Changed since the last flush, one flag per cell, and whether any cell or
  // the cursor changed at all (a flush without change compares nothing).
  std::vector<uint8_t> dirty_;
  bool changed_ = true;
  bool shift_ = false, ctrl_ = false, alt_ = false;

  Cell& At(int x, int y) { return cells_[size_t(y - 1) * cols_ + (x - 1)]; }
  const Cell& At(int x, int y) const { return cells_[size_t(y - 1) * cols_ + (x - 1)]; }
  bool Inside(int x, int y) const { return x >= 1 && y >= 1 && x <= cols_ && y <= rows_; }
  void Put(int x, int y, Cell c);
};

inline constexpr int64_t kNoDeadline = -1;

// Ends a WaitForKey that runs now or comes next, from any thread and from a
// signal handler: a background thread that has news for the main thread
// (a notice to show) calls it. Wake-ups before the wait are kept for it.
void WakeKeyWait();

// For the backends: the read end of the wake-up pipe (-1 if it could not be
// made), and taking the wake-ups it holds (true when there was one).
int KeyWaitWakeFd();
bool TakeKeyWaitWakeUps();

// The console of this process. Programs install one at start.
Console& TheConsole();
void SetConsole(std::unique_ptr<Console> console);
bool HasConsole();
// Sleeps of the thread that installed the console show what was drawn first.
void FlushBeforeWait();

}  // namespace platform
