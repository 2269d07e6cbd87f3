// The one single-line text editor of the program: it edits a field of fixed
// width in place on the screen and returns the text with the key that ended
// the editing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/key_codes.h"

namespace tui {

// Exit characters of EditField.
inline constexpr uint8_t ExitNext = keys::kTab;           // Tab, Down
inline constexpr uint8_t ExitPrevious = keys::kShiftTab;  // Shift-Tab, Up
inline constexpr uint8_t ExitEnter = keys::kEnter;        // Enter
inline constexpr uint8_t ExitEscape = keys::kEsc;         // Esc
inline constexpr uint8_t ExitSave = 0;                    // Alt-S, Ctrl-Enter

// Esc, Alt-S and Ctrl-Enter end the editing of a group of fields (Alt-S and
// Ctrl-Enter with saving, exit ExitSave); the other exits move between fields.
constexpr bool EndsEditing(uint8_t exit) { return exit == ExitEscape || exit == ExitSave; }

struct FieldResult {
  std::string text;  // the w cells read back, trailing blanks removed
  uint8_t exit = ExitEnter;
};

// State that lives for the whole run, shared by every field.
struct FieldEditorState {
  bool InsertMode = true;
  std::string PelkClipboard;  // at most 80 characters; not the system clipboard
  // The key bars around the help window belong to the screen above; the
  // program installs them here so the editor needs nothing above tui.
  void (*DrawContinueBar)() = nullptr;   // while the help window is open
  void (*DrawBarAfterHelp)() = nullptr;  // after it closed
};

FieldEditorState& FieldEditor();

// Edits the w cells (1..80) at window-relative (x, y) in attr. The caller has
// written the current text there. withHelp enables F1.
FieldResult EditField(int x, int y, int w, uint8_t attr, bool withHelp);

// The F1 help window (columns 16..64, rows 4..21), open until a key.
void ShowFieldHelp();

}  // namespace tui
