/*
 * Flips the sound and action-log switches and confirms each new state in a notice box.
 */
#include "screen/toggles.h"

#include <string>

#include "core/log.h"
#include "platform/cp850.h"
#include "tui/dialogs.h"

using namespace platform::literals;

namespace screen {

void ToggleSound() {
  tui::SetSoundOn(!tui::SoundOn());
  const std::string_view text = tui::SoundOn()
                                    ? tui::ByLanguage("Sounds sind EINgeschaltet."_cp, "Sounds are ENabled."_cp)
                                    : tui::ByLanguage("Sounds sind AUSgeschaltet."_cp, "Sounds are DISabled."_cp);
  tui::InfoBox("[Toggle Sound]", text, 20, 10, 60, 14);
}

void ToggleLog() {
  // The state after the toggle; the notice below reports it.
  const bool on = !core::LogOn.load();
  if (on) {
    // Switched on before the line is logged, so the opening line is written.
    core::LogOn = true;
    core::LogAction(std::string("┌ Schalte Log - File ein"_cp));
  } else {
    // On for this one line.
    core::LogOn = true;
    core::LogAction(std::string("└ Schalte Log - File aus"_cp));
    // Off only after the closing line is written.
    core::LogOn = false;
  }
  tui::InfoBox("[Toggle Log - File]", on ? "Log-File ist EINgeschaltet."_cp : "Log-File ist AUSgeschaltet."_cp, 20, 10,
               60, 14);
}

}  // namespace screen
