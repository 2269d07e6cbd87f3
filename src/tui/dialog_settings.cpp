/*
 * Keeps the dialog settings (language, key prompt, sound switch and info-box delay) in one
 * function-local static that these accessors read and write. SetLanguage overwrites the key
 * prompt, so a prompt set by SetKeyPrompt lasts only until the next language change.
 */
#include <string>

#include "platform/console.h"
#include "platform/cp850.h"
#include "tui/dialogs.h"

namespace tui {

using namespace platform::literals;

namespace {

struct DialogState {
  Language language = Language::German;
  // Starts as the German prompt, matching the German default language.
  std::string keyPrompt{"Weiter mit 'ner Taste"_cp};
  bool soundOn = true;
  int messageDelay = 600;
};

DialogState& Dialogs() {
  static DialogState state;
  return state;
}

}  // namespace

Language CurrentLanguage() { return Dialogs().language; }
bool English() { return Dialogs().language == Language::English; }

void SetLanguage(Language language) {
  Dialogs().language = language;
  Dialogs().keyPrompt = language == Language::English ? std::string("Press any key to continue"_cp)
                                                      : std::string("Weiter mit 'ner Taste"_cp);
}

std::string_view ByLanguage(std::string_view german, std::string_view english) {
  return English() ? english : german;
}

const std::string& KeyPrompt() { return Dialogs().keyPrompt; }
// Longer text is cut to its first 30 bytes; a shorter view is kept whole.
void SetKeyPrompt(std::string_view text) { Dialogs().keyPrompt = std::string(text.substr(0, 30)); }

bool SoundOn() { return Dialogs().soundOn; }
void SetSoundOn(bool on) { Dialogs().soundOn = on; }

int MessageDelay() { return Dialogs().messageDelay; }
// Negative delays become 0, which makes InfoBox skip its sleep.
void SetMessageDelay(int ms) { Dialogs().messageDelay = ms < 0 ? 0 : ms; }

uint8_t UpKey(uint8_t key) { return platform::RaiseLetter(key); }

void Beep() {
  if (Dialogs().soundOn) platform::TheConsole().Beep();
}

}  // namespace tui
