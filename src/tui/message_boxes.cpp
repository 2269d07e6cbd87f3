/*
 * Shows the message box, which waits for a key, and the timed info box. Both open a framed window
 * in the dialog colour, write centred text into it and close it again. A template shares one body
 * between the initializer-list and vector overloads of MessageBox.
 */
#include "platform/clock.h"
#include "platform/console.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace tui {

namespace {

template <typename Lines>
void ShowMessageBox(std::string_view title, const Lines& lines, bool error, int x1, int y1, int x2,
                    int y2) {
  OpenWindow(x1, y1, x2, y2, Color(kDialogColor), title);
  int row = 2;
  for (std::string_view line : lines) WriteCentered(row++, line, Color(kDialogColor));
  if (row == 2) row = 3;  // no lines: the prompt keeps its usual row
  // The prompt sits one blank row below the last line: two lines end on row 3, so the prompt goes
  // to row 5.
  WriteCentered(row + 1, KeyPrompt(), Color(kDialogAccentColor));
  if (error) Beep();
  WaitKey();
  CloseWindow();
}

}  // namespace

void MessageBox(std::string_view title, std::initializer_list<std::string_view> lines, bool error,
                int x1, int y1, int x2, int y2) {
  ShowMessageBox(title, lines, error, x1, y1, x2, y2);
}

void MessageBox(std::string_view title, const std::vector<std::string>& lines, bool error, int x1,
                int y1, int x2, int y2) {
  ShowMessageBox(title, lines, error, x1, y1, x2, y2);
}

void InfoBox(std::string_view title, std::string_view text, int x1, int y1, int x2, int y2) {
  OpenWindow(x1, y1, x2, y2, Color(kDialogColor), title);
  WriteCentered(2, text, Color(kDialogAccentColor));
  // Flushed before sleeping so the box is visible for the whole delay.
  platform::TheConsole().Flush();
  if (MessageDelay() > 0) platform::SleepMs(MessageDelay());
  CloseWindow();
}

}  // namespace tui
