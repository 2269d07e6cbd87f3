/*
 * Builds the fixed help and version texts the converter prints, the help in German or English, and
 * picks the folder whose files it converts.
 */
#include "convert/usage.h"

namespace convert {

std::string HelpText(bool german) {
  if (german) {
    return "Aufruf: Pelkup\n"
           "Wandelt eine Pelk.DAT der Versionen 1.20 bis 1.50 in das heutige Format um,\n"
           "nach einer Rückfrage. Gewandelt wird die Pelk.DAT im aktuellen Ordner, wenn\n"
           "es sie dort gibt, sonst die von Pelk (siehe man Pelk).\n"
           "\n"
           "  -h, --help   diese Hilfe zeigen\n"
           "  --version    die Version zeigen\n";
  }
  return "Usage: Pelkup\n"
         "Converts a Pelk.DAT of the versions 1.20 to 1.50 into today's layout, after\n"
         "asking. It converts the Pelk.DAT of the current folder when there is one,\n"
         "else Pelk's own (see man Pelk).\n"
         "\n"
         "  -h, --help   show this help\n"
         "  --version    show the version\n";
}

std::string VersionText() { return "Pelkup 1.80\n"; }

std::string ConvertFolder(bool currentDirHoldsData, const std::string& placesDataDir) {
  // An empty string stands for the current folder. Otherwise the data folder of the places is
  // returned unchanged, so it ends with '/' only if the caller's value does.
  return currentDirHoldsData ? std::string() : placesDataDir;
}

}  // namespace convert
