/*
 * Parses the command line of the vCard tool into a CommandLine: file options for data and
 * configuration, one command word, export flags and operands. The first problem found is stored as
 * an error text. A help or version request ends parsing at once; otherwise each command's operand
 * count is checked after the loop. HelpText and VersionText give the texts for those two requests.
 */
#include "card/command_line.h"

namespace card {

namespace {

// Reads the slash form "/D:file" or "/d:file": a slash, the letter in either case, a colon, then
// the value, which may be empty.
bool OldOption(const std::string& a, char letter, std::string& value) {
  if (a.size() < 3 || a[0] != '/' || a[2] != ':') return false;
  const char c = a[1] >= 'a' && a[1] <= 'z' ? char(a[1] - 'a' + 'A') : a[1];
  if (c != letter) return false;
  value = a.substr(3);
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    // Once a query has its first operand, every later argument is text to search, even "-h" or
    // "-d". So "query foo -h" searches for two words, while "query -h" still asks for help.
    const bool optionsEnded = cl.command == Command::Query && !cl.operands.empty();
    if (!optionsEnded && (a == "-h" || a == "--help" || a == "/?")) {
      cl.command = Command::Help;
      return cl;
    }
    if (!optionsEnded && a == "--version") {
      cl.command = Command::Version;
      return cl;
    }
    if (!optionsEnded && (a == "-d" || a == "--data" || a == "-c" || a == "--config")) {
      if (i + 1 >= args.size()) {
        cl.error = a + ": missing file name";
        return cl;
      }
      (a == "-d" || a == "--data" ? cl.dataFile : cl.configFile) = args[++i];
      continue;
    }
    if (!optionsEnded && OldOption(a, 'D', value)) {
      cl.dataFile = value;
      continue;
    }
    if (!optionsEnded && OldOption(a, 'C', value)) {
      cl.configFile = value;
      continue;
    }
    // The first argument that is not a file option must be the command.
    if (cl.command == Command::None) {
      if (a == "export") cl.command = Command::Export;
      else if (a == "import") cl.command = Command::Import;
      else if (a == "sync") cl.command = Command::Sync;
      else if (a == "query") cl.command = Command::Query;
      else {
        cl.error = "unknown command: " + a;
        return cl;
      }
      continue;
    }
    if (cl.command == Command::Export && (a == "-4" || a == "--vcard4")) {
      cl.version = Version::V4;
      continue;
    }
    if (cl.command == Command::Export && (a == "-3" || a == "--vcard3")) {
      cl.version = Version::V3;
      continue;
    }
    if (cl.command == Command::Export && (a == "-g" || a == "--group")) {
      // The group must be a single digit 1..9, so "-g 10" and "-g 0" are errors, as is "-g" at the
      // end.
      if (i + 1 >= args.size() || args[i + 1].size() != 1 || args[i + 1][0] < '1' || args[i + 1][0] > '9') {
        cl.error = a + ": a group number 1 to 9 must follow";
        return cl;
      }
      cl.group = args[++i][0] - '0';
      continue;
    }
    // Only query lets text starting with "-" through as an operand; a lone "-" is an operand for
    // any command.
    if (cl.command != Command::Query && a.size() > 1 && a[0] == '-') {
      cl.error = "unknown option: " + a;
      return cl;
    }
    cl.operands.push_back(a);
  }
  // Operand counts are checked only after all arguments are read; export may have no target at
  // all.
  switch (cl.command) {
    case Command::None: cl.error = "no command given"; break;
    case Command::Export:
      if (cl.operands.size() > 1) cl.error = "export writes to one file or directory";
      break;
    case Command::Import:
      if (cl.operands.empty()) cl.error = "import needs a file or directory";
      break;
    case Command::Sync:
      if (cl.operands.size() != 1) cl.error = "sync needs one directory";
      break;
    case Command::Query:
      if (cl.operands.empty()) cl.error = "query needs a text";
      break;
    // Help and Version have already returned inside the loop.
    default: break;
  }
  return cl;
}

// Gives the German text when german is true and the English one otherwise. The exit statuses
// listed are text only; nothing here sets them.
std::string HelpText(bool german) {
  if (german)
    return "Pelkcard 1.80 - vCards und Pelk-Daten\n"
           "\n"
           "Aufruf: Pelkcard [-d DATENDATEI] [-c CONFIGDATEI] BEFEHL ...\n"
           "  export [-4] [-g N] [ZIEL]   alle Adressen (oder Gruppe N) als vCard 3.0 (-4: 4.0);\n"
           "                              ZIEL: .vcf-Datei oder Verzeichnis (endet mit /),\n"
           "                              ohne ZIEL auf die Standardausgabe\n"
           "  import PFAD...              vCard-Dateien oder Verzeichnisse einlesen\n"
           "  sync VERZEICHNIS            mit einem vdir-Verzeichnis (vdirsyncer) abgleichen\n"
           "  query TEXT                  Suche für mutts query_command\n"
           "  -h, --help                  diese Hilfe\n"
           "  --version                   Version\n"
           "\n"
           "Rückgabewert: 0 gut, 1 query fand nichts, 2 Fehler (Datendatei unberührt).\n";
  return "Pelkcard 1.80 - vCards and Pelk data\n"
         "\n"
         "Usage: Pelkcard [-d DATAFILE] [-c CONFIGFILE] COMMAND ...\n"
         "  export [-4] [-g N] [TARGET]  every address (or group N) as vCard 3.0 (-4: 4.0);\n"
         "                               TARGET: a .vcf file or a directory (ending in /),\n"
         "                               standard output without one\n"
         "  import PATH...               read vCard files or directories\n"
         "  sync DIRECTORY               two-way sync with a vdir (vdirsyncer)\n"
         "  query TEXT                   search for mutt's query_command\n"
         "  -h, --help                   this help\n"
         "  --version                    version\n"
         "\n"
         "Exit status: 0 good, 1 query found nothing, 2 error (data file untouched).\n";
}

std::string VersionText() { return "Pelkcard 1.80\n"; }

}  // namespace card
