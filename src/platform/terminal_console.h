// The console on a real Linux terminal: raw mode, our own diff renderer
// (only changed cells, one write per flush) and the key decoder.
#pragma once

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace platform {

struct TerminalOptions {
  // Pelk draws on the alternate screen; Pelkcolor leaves its table on the
  // normal screen when it ends.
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
};

class TerminalConsole : public Console {
 public:
  // Takes over the terminal: raw mode, the modes of the options. The grid is
  // the terminal's size at this moment, at least minCols x minRows.
  explicit TerminalConsole(const TerminalOptions& options);
  ~TerminalConsole() override;

  void Flush() override;
  bool KeyPressed() override;
  uint8_t ReadKey() override;
  void Beep() override;
  void Tone(int hz, int ms) override;
  void Suspend() override;
  void Resume() override;
  void Restore() override;

  // What the terminal shows now (columns x rows), as last measured.
  int TerminalCols() const { return termCols_.load(); }
  int TerminalRows() const { return termRows_.load(); }
  // Bytes handed to write() by flushes so far (for measurements).
  uint64_t BytesWritten() const { return bytesWritten_.load(); }
  // The terminal answered the kitty keyboard query.
  bool KittyKeyboard() const;

 private:
  // Builds the output of one flush into out_; caller holds mutex_.
  void Render(std::string& out, bool everything);
  void WriteAll(const std::string& bytes);
  void EnterModes();
  void LeaveModes();
  // Reads what the terminal has within waitMs (-1 forever) into the decoder.
  bool Fill(int waitMs);
  bool NextKeyReady();
  void CheckResize();

  TerminalOptions opt_;
  termios saved_{};
  bool haveSaved_ = false;
  bool active_ = false;  // raw mode and our modes are on
  std::mutex ioMutex_;   // keys and the decoder (main thread) 
  KeyDecoder decoder_;
  int64_t escapeSince_ = -1;  // when the decoder began to wait for more input
  std::deque<uint8_t> pendingBytes_;  // second byte of an extended key
  std::atomic<int> termCols_{80}, termRows_{25};
  std::atomic<uint64_t> bytesWritten_{0};
  // What the terminal shows, as far as we know (for cheap moves and SGR).
  int outX_ = -1, outY_ = -1;
  int outAttr_ = -1;
  bool outBlinkMode_ = false;
  int outCursorVisible_ = -1;
  int outCursorShape_ = -1;
  bool isVt_ = false;  // a Linux virtual console (tone and LED ioctls)
};

// Opens the terminal of the options as the console.
std::unique_ptr<Console> OpenTerminal(const TerminalOptions& o = TerminalOptions{});

// The Num Lock LED and toggle on a Linux virtual console; elsewhere nothing.
void SetNumLock(bool on);

}  // namespace platform
