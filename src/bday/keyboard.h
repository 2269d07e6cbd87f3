// Keys for Pelkbday's closing wait: standard input in non-canonical mode
// without echo while it waits, and only when standard input is a terminal,
// so that start-up scripts never hang.
#pragma once

namespace bday {

// Whether standard input is a terminal.
bool InteractiveInput();

// While alive, keys reach the program one by one and are not echoed; Ctrl-C
// is a key like any other. The terminal is restored on destruction and on
// SIGTERM, SIGHUP and SIGQUIT.
class RawKeys {
 public:
  RawKeys();
  ~RawKeys();
  RawKeys(const RawKeys&) = delete;
  RawKeys& operator=(const RawKeys&) = delete;
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

bool KeyWaiting();
// Blocks until a key is there and takes its first byte.
void WaitForKey();
// Drops whatever was typed and not read.
void DropKeys();

}  // namespace bday
