// The three error windows of the memo commands.
#pragma once

#include <string>
#include <string_view>

namespace notes {

// A value longer than 30 characters as ".." and its last 30.
std::string ShortValue(std::string_view value);

// "[Pfad zu Memo Files]": the memo folder cannot be written (German only).
void ShowMemoFolderError(std::string_view folder);
// "[Editor]": EDITOR is empty or names no program.
void ShowEditorError(std::string_view editor);
// "[Externer Editor ExecError]": the editor ended with an error (German only).
void ShowEditorExecError(std::string_view editor);

}  // namespace notes
