// The field editor on any keys: byte 0 the width, byte 1 the mode (bit 0
// insert, bit 1 help), then the cells of the field's start text up to a 0xFF
// byte, then the keys. Whatever they are, the editor stays inside its field,
// returns at most w characters without trailing blanks and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/virtual_console.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

namespace {

platform::VirtualConsole* Setup() {
  static platform::VirtualConsole* con = [] {
    auto c = std::make_unique<platform::VirtualConsole>(80, 25);
    platform::VirtualConsole* raw = c.get();
    platform::SetConsole(std::move(c));
    platform::SetClock(std::make_unique<platform::FakeClock>());
    tui::InitScreen();
    return raw;
  }();
  return con;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  platform::VirtualConsole* con = Setup();
  while (con->PendingScript() > 0) con->ReadKey();
  tui::CloseAllWindows();
  con->Clear(0x1F, '.');
  const int w = 1 + data[0] % 80;
  tui::FieldEditorState& st = tui::FieldEditor();
  st.InsertMode = data[1] & 1;
  const bool help = data[1] & 2;
  size_t i = 2;
  std::string start;
  while (i < size && data[i] != 0xFF && start.size() < size_t(w)) start += char(data[i++]);
  if (i < size && data[i] == 0xFF) ++i;
  start.resize(size_t(w), ' ');
  const int x = 1, y = 10;
  tui::WriteAt(x, y, start, 0x0F);
  // A few hundred keys reach every state; more only cost time.
  for (size_t n = 0; i < size && n < 300; ++i, ++n) con->Key(data[i]);
  try {
    for (;;) {
      tui::FieldResult r = tui::EditField(x, y, w, 0x0F, help);
      if (r.text.size() > size_t(w)) std::abort();
      if (!r.text.empty() && r.text.back() == ' ') std::abort();
      if (con->CursorY() != y || con->CursorX() < x || con->CursorX() > x + w - 1) std::abort();
      if (st.PelkClipboard.size() > 80) std::abort();
      // Nothing right of the field was touched.
      if (w < 80 && con->CharAt(x + w, y) != '.') std::abort();
    }
  } catch (const platform::ScriptExhausted&) {
  }
  tui::CloseAllWindows();
  return 0;
}
