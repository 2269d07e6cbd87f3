#include "tui/field_editor.h"

namespace tui {

FieldEditorState& FieldEditor() {
  static FieldEditorState state;
  return state;
}

FieldResult EditField(int, int, int, uint8_t, bool) {
  FieldEditor().FormEnd = false;
  FieldEditor().FormSave = false;
  return {};
}

void ShowFieldHelp() {}

}  // namespace tui
