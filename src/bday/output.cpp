/*
 * Routes all console output through one shared Output. Write turns code page 850 bytes into UTF-8
 * glyphs. Colour changes are sent only when InitOutput found a terminal. Send either collects the
 * bytes in capture or writes them to fd.
 */
#include "bday/output.h"

#include <unistd.h>

#include <cerrno>

#include "platform/cp850.h"

namespace bday {

namespace {
Output g_output;

void Send(std::string_view bytes) {
  Output& o = g_output;
  if (o.capture) {
    o.capture->append(bytes);
    return;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(o.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nobody listens any more: the check goes on regardless
    bytes.remove_prefix(size_t(n));
  }
}
}  // namespace

Output& TheOutput() { return g_output; }

void InitOutput() {
  g_output.colours = ::isatty(g_output.fd) == 1;
  g_output.bell = g_output.colours;
}

void SetColour(uint8_t attr) {
  // current caches the last attribute sent, so repeating a colour sends nothing.
  if (!g_output.colours || g_output.current == attr) return;
  // DOS colour order to ANSI order.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Example: kYellow (14) gives 14 & 7 = 6, which maps to 3; bit 8 adds 90, so the sequence is
  // ESC[93m.
  const int fg = kAnsi[attr & 7] + ((attr & 8) ? 90 : 30);
  Send("\x1b[" + std::to_string(fg) + "m");
  g_output.current = attr;
}

void Write(std::string_view cp850) {
  std::string utf8;
  utf8.reserve(cp850.size() + 8);
  for (char c : cp850) platform::AppendUtf8(utf8, platform::GlyphOf(static_cast<uint8_t>(c)));
  Send(utf8);
}

void WriteLine(std::string_view cp850) {
  Write(cp850);
  Send("\n");
}

void Bell() {
  if (g_output.bell) Send("\a");
}

void ResetColours() {
  if (g_output.colours && g_output.current >= 0) Send("\x1b[0m");
  g_output.current = -1;
}

}  // namespace bday
