/*
 * Builds the memo commands' error windows on one shared layout: a 60-by-12 centred window with the
 * value, the error in the accent colour and three lines of help. A beep and a wait for any key
 * follow before the window closes. Long values are cut from the front so that their end stays
 * visible.
 */
#include "notes/memo_errors.h"

#include <array>

#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace notes {

using namespace platform::literals;

namespace {

// The layout all three share: value, error, three lines of explanation, key prompt.
void ErrorWindow(std::string_view title, std::string_view value, std::string_view error,
                 const std::array<std::string_view, 3>& explanation) {
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  tui::OpenCenteredWindow(60, 12, 0, dialog, title);
  tui::WriteCentered(2, value, dialog);
  tui::WriteCentered(4, error, accent);
  for (int i = 0; i < 3; ++i) tui::WriteCentered(6 + i, explanation[size_t(i)], dialog);
  tui::WriteCentered(10, tui::KeyPrompt(), accent);
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
}

}  // namespace

// Keeps the tail: a 40-character value becomes ".." plus its last 30 characters, 32 characters in
// all.
std::string ShortValue(std::string_view value) {
  if (value.size() <= 30) return std::string(value);
  return ".." + std::string(value.substr(value.size() - 30));
}

void ShowMemoFolderError(std::string_view folder) {
  // The folder is first cut to 50 characters and then shortened, so for a longer path the window
  // shows characters 21 to 50.
  ErrorWindow("[Pfad zu Memo Files]", "MEMO = " + ShortValue(folder.substr(0, 50)), "Kann Pfad nicht finden!",
              {"Wenn Du die Memo Files in einem anderen Verzeichnis",
               "haben willst, mußt Du in Pelk.CFG einen gültigen Pfad"_cp,
               "angeben. z.B. MEMO = /APPS/PLK/MEMO."});
}

void ShowEditorError(std::string_view editor) {
  const bool english = tui::English();
  std::string_view error;
  // An empty EDITOR and one that names no runnable program get different error lines; the help
  // lines depend only on the language.
  if (editor.empty())
    error = english ? "No external editor in Pelk.CFG found!" : "Kein externer Editor in Pelk.CFG angegeben!";
  else
    error = english ? "Cannot find external editor!" : "Kann externen Editor nicht finden!";
  if (english)
    ErrorWindow("[Editor]", "EDITOR = " + ShortValue(editor), error,
                {"To use the edit function you MUST give an external", "editor in Pelk.CFG. Close Pelk, edit Pelk.Cfg and",
                 "restart Pelk."});
  else
    ErrorWindow("[Editor]", "EDITOR = " + ShortValue(editor), error,
                {"Um die Edit-Funktion zu benutzen, MUSS ein externer",
                 "Editor in Pelk.CFG angegeben werden. Pelk beenden, und",
                 "in Pelk.CFG den vollständigen Pfad zum Editor angeben."_cp});
}

void ShowEditorExecError(std::string_view editor) {
  ErrorWindow("[Externer Editor ExecError]", "EDITOR = " + ShortValue(editor),
              "Fehler beim Ausfuehren des externen Editors!",
              {"Es koennen nur TextMode-Editoren aufgerufen werden.", "PM Editoren wie E.EXE sind nicht moeglich.",
               "Bitte überprüfe mögliche Fehlerquellen."_cp});
}

}  // namespace notes
