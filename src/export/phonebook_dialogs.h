// The dialogs the file exports share: the file-name window of the phone
// books, the "[toll gemacht]" notice, and writing an export file with the
// error box on failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exports {

struct FileNameDialog {
  std::string_view title;     // "[CallerID Export]"
  std::string_view hint;      // line 4, German (the English hint is the same for all)
  std::string_view caution;   // line 6, English (the German one is the same for all)
  std::string proposal;
};

// The file-name window (64 x 8, key bar KeyBarPhoneBookName). The edited name
// when the edit ended with Enter; nothing for Esc or any other ending key.
// The window stays open for the caller (CloseWindow).
std::optional<std::string> AskFileName(const FileNameDialog& dialog);

// Centred 40 x 4 window "[toll gemacht]" / "[well done]" with text, shown
// for the message delay.
void ShowWellDone(std::string_view text);

// Replaces path by bytes as a whole. On failure ExportErrorBox with the
// error, errorText and shownPath; false then.
bool WriteExportFile(const std::string& path, std::string_view bytes, std::string_view errorText,
                     std::string_view shownPath);

}  // namespace exports
