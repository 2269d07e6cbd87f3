// The console on a real Linux terminal: raw mode, our own diff renderer
// (only changed cells, one write per flush) and the key decoder.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace platform {

struct TerminalOptions {
  // Pelk draws on the alternate screen. Without it (Pelkcolor) the program
  // draws on the normal screen: what the terminal showed is scrolled into its
  // scroll-back first, and at the end the screen stays as drawn with the
  // terminal's cursor at the console's cursor position, where the shell goes on.
  bool alternateScreen = true;
  int inFd = 0;
  int outFd = 1;
  // How long a lone ESC waits for the rest of a sequence.
  int escapeTimeoutMs = 50;
  // Ask for modifyOtherKeys and the kitty keyboard protocol.
  bool extendedKeys = true;
  // Install the SIGWINCH handler (repaint after resize).
  bool watchResize = true;
  // Size of the grid when the terminal cannot tell (and its minimum).
  int minCols = 80, minRows = 25;
  // Runs of one character sent as the character and REP (CSI n b): kOn for
  // single-byte characters, kAll for UTF-8 ones too; kAsk takes it from the
  // terminfo entry of $TERM and, for kAll, the environment.
  enum class Repeat { kAsk, kOn, kAll, kOff };
  Repeat repeat = Repeat::kAsk;
};

class TerminalConsole : public Console {
 public:
  // Takes over the terminal: raw mode (no echo, no line editing, Ctrl-C,
  // Ctrl-Z, Ctrl-Backslash, Ctrl-S and Ctrl-Q are keys), cursor hidden, bracketed
  // paste, modifyOtherKeys and kitty keys. The grid is the terminal's size
  // at this moment, at least minCols x minRows; after a resize the grid stays
  // and is shown clipped to the terminal.
  //
  // Thread-safe: any thread may write cells and Flush; keys belong to one
  // thread. Flush sends only the cells changed since the last flush, in one
  // write() framed as a synchronized update; KeyPressed, ReadKey and sleeps
  // of the main thread flush first.
  explicit TerminalConsole(const TerminalOptions& options);
  ~TerminalConsole() override;

  void Flush() override;
  void HoldFrames(int64_t ms) override;
  void EndHold() override;
  bool KeyPressed() override;
  uint8_t ReadKey() override;
  // Blocks in poll() on the terminal and the wake-up pipe.
  bool WaitForKey(int64_t deadlineMs) override;
  void Beep() override;
  void Tone(int hz, int ms) override;
  void Suspend() override;  // terminal as before, for a child program
  void Resume() override;   // our modes again, everything repainted
  // Undoes every mode (kitty, modifyOtherKeys, paste, cursor shape and
  // visibility, colours, alternate screen) and puts termios back; once.
  void Restore() override;
  void SetNumLock(bool on) override;

  // What the terminal shows now (columns x rows), as last measured.
  int TerminalCols() const { return termCols_.load(); }
  int TerminalRows() const { return termRows_.load(); }
  // Bytes handed to write() by flushes so far (for measurements).
  uint64_t BytesWritten() const { return bytesWritten_.load(); }

 private:
  struct Size {
    int cols = 0, rows = 0;
  };
  static Size MeasureAtStart(const TerminalOptions& o);
  TerminalConsole(const TerminalOptions& options, Size size);
  std::string EnterSequence(bool first) const;
  std::string LeaveSequence() const;
  void SetRawMode();
  // Raw mode and our terminal modes on; everything to be repainted.
  void EnterModes(bool first);
  // Terminal as it was (forGood: for the end of the program).
  void LeaveModes(bool forGood);
  void WriteAll(std::string_view bytes);
  void CheckResize();
  // Building one flush; the caller holds mutex_.
  void Render(std::string& out);
  void AppendSgr(std::string& out, uint8_t attr);
  void AppendMove(std::string& out, int x, int y);
  // Cells of row `row` (offset of its first cell) behind column x that can
  // go out with the cell at x as one REP: the run of equal cells up to the
  // last one that needs sending; 0 when REP would not be shorter.
  int RepeatRun(size_t row, int x, int maxX, bool all) const;
  // Keys; the caller holds ioMutex_.
  bool Fill(int waitMs);
  uint8_t TakeKey();

  TerminalOptions opt_;
  termios saved_{};
  bool haveSaved_ = false;
  bool active_ = false;    // raw mode and our modes are on
  bool restored_ = false;  // Restore() ran: the terminal is handed back for good
  bool isVt_ = false;      // a Linux virtual console (tone and LED ioctls)
  // The terminal takes REP: kOff, kOn (single-byte characters) or kAll.
  TerminalOptions::Repeat repeat_ = TerminalOptions::Repeat::kOff;

  // Output state, under mutex_: what the terminal shows as far as we know.
  std::vector<Cell> shown_;
  std::string flushBuffer_;
  bool clearNext_ = false;  // clear the screen before the next full repaint
  int outX_ = -1, outY_ = -1;  // terminal cursor, -1 = unknown
  int outAttr_ = -1;
  int outCursorVisible_ = -1;
  int outCursorShape_ = -1;
  int64_t holdUntilMs_ = 0;  // flushes send nothing before (real clock), 0 = no hold
  std::atomic<int> termCols_{80}, termRows_{25};
  std::atomic<uint64_t> bytesWritten_{0};
  std::atomic<uint64_t> writes_{0};
  // Set by the input side when the terminal turned out not to know
  // synchronized update; read by Flush.
  std::atomic<bool> syncUnknown_{false};

  // Input state, under ioMutex_. Lock order: ioMutex_ may be held while a
  // flush takes mutex_, never the other way round.
  mutable std::mutex ioMutex_;
  KeyDecoder decoder_;
  int64_t lastInputMs_ = 0;
  int pendingScan_ = -1;  // second byte of an extended key
  bool inputClosed_ = false;

 public:
  // Number of write() calls so far (for measurements).
  uint64_t Writes() const { return writes_.load(); }
};

// Opens the terminal of the options as the console.
std::unique_ptr<Console> OpenTerminal(const TerminalOptions& o = TerminalOptions{});

}  // namespace platform
