// The console of the tests: the same cell grid, keys from a script. Reading a
// key when the script is empty throws, so a test never hangs.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class VirtualConsole : public Console {
 public:
  explicit VirtualConsole(int cols = 80, int rows = 25);

  // --- the key script ---
  // Plain bytes: each byte is one key (code page 850), as typed.
  void Type(std::string_view bytes);
  void Key(uint8_t ch, bool shift = false, bool ctrl = false, bool alt = false);
  // An extended key: 0 followed by its scan code.
  void Extended(uint8_t scan, bool shift = false, bool ctrl = false, bool alt = false);
  // No key for ms milliseconds of fake time: KeyPressed answers false until
  // the fake clock has moved that far; ReadKey and WaitForKey move it there.
  void Pause(int ms);
  size_t PendingScript() const;

  bool KeyPressed() override;
  uint8_t ReadKey() override;
  // Moves the fake clock to the deadline or the end of the pause before the
  // next key, whichever comes first; a WakeKeyWait ends it before either
  // (and before a key that is there at the same time).
  // With nothing scripted and no deadline only a wake-up can end it: after
  // some real seconds without one it throws ScriptExhausted.
  bool WaitForKey(int64_t deadlineMs) override;
  void Beep() override { ++beeps_; }
  void Tone(int hz, int ms) override;
  void Suspend() override { ++suspends_; }
  void Resume() override { ++resumes_; Invalidate(); }
  // The program flushes where it shows progress without waiting for a key;
  // a test looks at the screen at those moments through onFlush.
  void Flush() override {
    if (onFlush) onFlush();
  }
  std::function<void()> onFlush;

  // --- what tests look at ---
  std::string RowText(int y) const;                   // code page 850 bytes of row y
  std::string Text(int x, int y, int n) const;        // n characters from (x, y)
  uint8_t AttrAt(int x, int y) const;
  char CharAt(int x, int y) const;
  std::string RowUtf8(int y) const;                    // for readable failure messages
  std::string Dump() const;                            // whole screen, UTF-8, one line per row
  int beeps() const { return beeps_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  const std::vector<std::pair<int, int>>& tones() const { return tones_; }

 private:
  struct Item {
    bool pause = false;
    int ms = 0;
    int64_t deadline = -1;
    uint8_t byte = 0;
    bool shift = false, ctrl = false, alt = false;
  };
  bool SkipElapsedPauses();
  // Counts a look at an empty script; throws when the streak means a hang.
  void CountIdlePoll();
  std::deque<Item> script_;
  int idlePolls_ = 0;
  std::chrono::steady_clock::time_point idleSince_;
  int beeps_ = 0;
  int suspends_ = 0, resumes_ = 0;
  std::vector<std::pair<int, int>> tones_;
};

}  // namespace platform
