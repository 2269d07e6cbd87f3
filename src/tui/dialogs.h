// Message boxes, info boxes, yes/no questions, the key prompt, the beep and
// the hot-key markup: a character followed by '^' is shown highlighted and
// the caret takes no cell.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// ---------------------------------------------------------------- settings
enum class Language { German, English };
Language CurrentLanguage();
bool English();
// Sets the language of the dialogs and, with it, the key prompt
// ("Weiter mit 'ner Taste" / "Press any key to continue").
void SetLanguage(Language language);
// The German or the English text, by the current language.
std::string_view ByLanguage(std::string_view german, std::string_view english);

// The press-a-key text of every message box (at most 30 characters).
const std::string& KeyPrompt();
void SetKeyPrompt(std::string_view text);

bool SoundOn();
void SetSoundOn(bool on);

// Milliseconds an info box stays on screen (default 600).
int MessageDelay();
void SetMessageDelay(int ms);

// ---------------------------------------------------------------- keys and sound
// Upper case of a key byte as commands compare keys: ASCII letters, and
// ä ö ü to Ä Ö Ü (code page 850).
uint8_t UpKey(uint8_t key);
// The message beep, if SoundOn.
void Beep();

// ---------------------------------------------------------------- hot-key markup
// Visible characters of text in consecutive cells of window-relative row y
// from column x: highlighted ones in hiAttr, the others in TextAttr.
void WriteHotkeys(int x, int y, std::string_view text, uint8_t hiAttr);
// Centred on row y of the text window (visible length = text without any
// caret), written by cursor output; TextAttr is restored afterwards.
void WriteHotkeysCentered(int y, std::string_view text, uint8_t hiAttr);
// Number of cells WriteHotkeys uses for text.
int HotkeyCells(std::string_view text);

// ---------------------------------------------------------------- boxes
// Framed box in the dialog colour: title as shown on the border (brackets
// included, e.g. "[Fehler]"), lines centred from window row 2, KeyPrompt two
// rows below the last line in the accent colour; beeps when error is set;
// waits for a key and closes.
void MessageBox(std::string_view title, std::initializer_list<std::string_view> lines,
                bool error = false, int x1 = 20, int y1 = 10, int x2 = 60, int y2 = 16);
void MessageBox(std::string_view title, const std::vector<std::string>& lines, bool error = false,
                int x1 = 20, int y1 = 10, int x2 = 60, int y2 = 16);
// Notice that does not wait: text centred on row 2 in the accent colour,
// shown for MessageDelay milliseconds; keys typed meanwhile stay unread.
void InfoBox(std::string_view title, std::string_view text, int x1 = 20, int y1 = 10, int x2 = 60,
             int y2 = 14);

// Yes/no question in the window the caller opened and wrote its question
// into: writes the answer line "[J^]a [N^]ein" / "[Y^]es [N^]o" centred on
// window row answerRow, beeps, reads keys until J, N or Esc (Y counts as J
// in English), closes the window and answers whether it was yes.
// germanOnly: the question exists only in German; it shows the German line
// and takes only J as yes in both languages. extraYesScan: the scan code of
// an extended key that also answers yes (0x53 for Del), 0 for none.
bool AskYesNo(int answerRow = 4, bool germanOnly = false, uint8_t extraYesScan = 0);
// The key loop of AskYesNo alone (no answer line, no beep, no closing), for
// questions that write their own answer line.
bool ReadYesNo(bool germanOnly = false, uint8_t extraYesScan = 0);

// The key loop of every yes/no question, telling Esc from N. byLanguage: J
// and Y both end the question, and only the letter of the current language
// is a yes (J in German, Y in English).
enum class Answer { Yes, No, Escape };
Answer ReadAnswer(bool germanOnly = false, uint8_t extraYesScan = 0, bool byLanguage = false);

}  // namespace tui
