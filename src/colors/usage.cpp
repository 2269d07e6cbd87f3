/*
 * Builds Pelkcolor's help text, German or English by the flag, with the path of the configuration
 * file set into the sentence about the COLOR values. Also gives the fixed version line.
 */
#include "colors/usage.h"

namespace colors {

std::string HelpText(bool german, const std::string& configFile) {
  if (german) {
    return "Aufruf: Pelkcolor\n"
           "Zeigt die 256 Textattribute mit ihren Nummern, um die COLOR-Werte in\n"
           "Pelk.CFG zu wählen (hier: " +
           configFile +
           ").\n"
           "Leertaste: heller Hintergrund / Blinken; jede andere Taste beendet.\n"
           "\n"
           "  -h, --help   diese Hilfe zeigen\n"
           "  --version    die Version zeigen\n";
  }
  return "Usage: Pelkcolor\n"
         "Shows the 256 text attributes by number, to choose the COLOR values of\n"
         "Pelk.CFG (here: " +
         configFile +
         ").\n"
         "Space: bright background / blink; any other key ends it.\n"
         "\n"
         "  -h, --help   show this help\n"
         "  --version    show the version\n";
}

// Ends in a newline, as the help text does.
std::string VersionText() { return "Pelkcolor 1.80\n"; }

}  // namespace colors
