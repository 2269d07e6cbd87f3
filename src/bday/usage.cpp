/*
 * Prints the old "/?" usage text and builds the -h/--help and --version strings. PrintUsage goes
 * through SetColour and WriteLine, so Output's terminal-only colour rule applies to it. HelpText
 * and VersionText only return UTF-8 text for the caller to print.
 */
#include "bday/usage.h"

#include <string_view>

#include "bday/output.h"
#include "platform/cp850.h"

namespace bday {

using namespace platform::literals;

void PrintUsage() {
  // Lines with non-ASCII letters go through the _cp literal, while plain ASCII lines are passed as
  // written, because WriteLine expects code page 850 bytes.
  static constexpr std::string_view kLines[] = {
      "Syntax: Pelkbday.EXE [/W:w] [/S:s] [/L:l] [/D:d] [/T:t]",
      "Wenn die Default Werte für Dich ok sind, dann brauchen diese nicht angegeben"_cp,
      "werden. Auf gut deutsch: Die Parameter sind optional.",
      "w = 0 oder 1, wobei 0 heisst, dass nach der Prüfung NICHT auf eine Taste"_cp,
      "    gewartet wird, auch wenn ein Geburtstag gefunden wurde.",
      "    Default = /W:1",
      "s = Dateiname der Semaphore. Ein Textfile das bei einem oder mehreren",
      "    Geburtstagen geschrieben wird.",
      "    Der Dateiname darf keine Leerzeichen enthalten, lange Dateinamen (nur",
      "    eben ohne Leerzeichen) sind ok!",
      "    Default = kein Textfile schreiben",
      "l = 0 oder 1, wobei 0 heisst, dass bei Geburtstagen KEIN Liedchen gespielt",
      "    wird.",
      "    Default = /L:1",
      "d = Dateiname der Pelk Daten, in der gesucht werden soll.",
      "    Default = /D:Pelk.DAT",
      "t = Tage vor dem Geburtstag, nach denen geprüft wird."_cp,
      "    Default = /T:0 (heute)",
      "Also z.B. Pelkbday.EXE /W:0 /S:Pelk.Geb /L:0",
      "wuerde bei Geburtstagen die Geburtstagskinder in die Datei Pelk.Geb auflisten,",
      "kein Liedchen spielen, und auch nicht auf eine Taste warten.",
  };
  // The bound 21 must equal the number of entries in kLines. A line added to the array stays
  // unprinted until this count changes.
  for (int i = 0; i < 21; ++i) {
    const int line = i + 1;
    SetColour(line == 1 ? kWhite : line <= 3 ? kYellow : line <= 18 ? kWhite : kLightGrey);
    WriteLine(kLines[i]);
  }
}

// The German and English texts list the same options in the same order, so an option added to one
// needs adding to the other as well.
std::string HelpText(bool german) {
  if (german) {
    return "Aufruf: Pelkbday [/W:w] [/S:s] [/L:l] [/D:d] [/T:t] [/?]\n"
           "Zeigt die Geburtstage von heute und den nächsten t Tagen aus Pelks Daten.\n"
           "\n"
           "  /W:0         nicht auf eine Taste warten\n"
           "  /S:Datei     die Geburtstagskinder in diese Textdatei schreiben\n"
           "  /L:0         kein Liedchen spielen\n"
           "  /D:Datei     diese Datendatei lesen (sonst Pelk.DAT im aktuellen Ordner,\n"
           "               wenn es sie dort gibt, sonst die von Pelk)\n"
           "  /T:t         Tage im Voraus (Standard 0: heute)\n"
           "  /?           die alte Aufrufhilfe zeigen\n"
           "  -h, --help   diese Hilfe zeigen\n"
           "  --version    die Version zeigen\n"
           "Mehr: man Pelkbday\n";
  }
  return "Usage: Pelkbday [/W:w] [/S:s] [/L:l] [/D:d] [/T:t] [/?]\n"
         "Lists the birthdays of today and the next t days from Pelk's data file.\n"
         "\n"
         "  /W:0         do not wait for a key\n"
         "  /S:file      write the birthdays found into this text file\n"
         "  /L:0         play no tune\n"
         "  /D:file      read this data file (else Pelk.DAT in the current folder\n"
         "               when there is one, else Pelk's own)\n"
         "  /T:t         days ahead (default 0: today)\n"
         "  /?           show the old usage text\n"
         "  -h, --help   show this help\n"
         "  --version    show the version\n"
         "More: man Pelkbday\n";
}

std::string VersionText() { return "Pelkbday 1.80\n"; }

}  // namespace bday
