/*
 * Runs one Pelkcard command from parsed arguments. RunPelkcard handles help, version and parse
 * errors first. It then settles the file places and reads the configuration into a Context:
 * language, user field labels, group names and whether deleted addresses are kept. It loads the
 * data file and, except for a query, the sync state, and dispatches to Export, Import, Sync or
 * Query. Each command reports through the Context, whose Fail prefixes the program name on the
 * error stream and yields the error exit code.
 */
#include "card/run.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "card/command_line.h"
#include "card/data_file.h"
#include "card/export.h"
#include "card/import.h"
#include "card/query.h"
#include "card/sync.h"
#include "card/text.h"
#include "core/config.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "store/deleted_file.h"

namespace card {

namespace {

// State shared by the commands of one run; list is filled by LoadDataFile and state by LoadState
// before any command sees them.
struct Context {
  std::ostream& out;
  std::ostream& err;
  bool english = false;
  Labels labels;
  std::unique_ptr<store::AddressList> list = std::make_unique<store::AddressList>();
  State state;
  bool keepDeleted = true;

  // Messages are UTF-8.
  void Say(const std::string& text) { out << text << '\n'; }
  int Fail(const std::string& text) {
    err << "Pelkcard: " << text << '\n';
    return kExitError;
  }
  // Picks the German or the English form of a message by the configured language.
  std::string T(const std::string& de, const std::string& en) const { return english ? en : de; }
};

std::string FullPath(const std::string& path) {
  char buf[PATH_MAX];
  // Resolves the path to its canonical absolute form, so the directory kept in the sync state
  // compares equal however it was spelt; when realpath fails the path is kept as given.
  return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// Clears the file side of every entry but keeps the UIDs, so the next plan treats each address as
// never synced and matches it to files again by UID or name.
void ForgetFiles(State& state) {
  for (StateEntry& e : state.entries) {
    e.file.clear();
    e.fileHash = 0;
  }
}

void LoadState(Context& c) {
  std::string bytes;
  // A missing or unreadable state file leaves the default empty state, so every address counts as
  // never synced.
  if (platform::ReadWholeFile(StatePath(c.list->DataFileName), bytes)) c.state = ParseState(bytes);
}

std::string SaveState(Context& c) {
  // The state file's place is derived from the data file's name through StatePath; an empty return
  // means success.
  if (platform::ReplaceFileAtomically(StatePath(c.list->DataFileName), SerialiseState(c.state))) return "";
  return c.T("Kann nicht schreiben: ", "Cannot write ") + StatePath(c.list->DataFileName);
}

int Export(Context& c, const CommandLine& cl) {
  ExportOptions o;
  o.version = cl.version;
  o.group = cl.group;
  int n = 0;
  // Without an operand all cards go to the output stream, and the exit code reflects whether that
  // stream is still good after writing.
  if (cl.operands.empty()) {
    c.out << ExportAll(*c.list, c.state, c.labels, o, &n);
    return c.out ? kExitOk : kExitError;
  }
  const std::string& target = cl.operands[0];
  // An existing directory, or a target ending in '/', is handed to ExportToDirectory; anything
  // else receives all cards in one file that is replaced atomically.
  if (platform::IsDirectory(target) || target.back() == '/') {
    const std::string error = ExportToDirectory(*c.list, c.state, c.labels, o, target, &n);
    if (!error.empty()) return c.Fail(error);
  } else if (!platform::ReplaceFileAtomically(target, ExportAll(*c.list, c.state, c.labels, o, &n))) {
    return c.Fail(c.T("Kann nicht schreiben: ", "Cannot write ") + target);
  }
  c.Say(std::to_string(n) + c.T(" Adressen exportiert nach ", " addresses exported to ") + target);
  return kExitOk;
}

int Import(Context& c, const CommandLine& cl) {
  WriteSession session;
  // Nothing is read until Begin succeeds; a non-empty reply is the refusal message, and the
  // session lives until the function returns.
  const std::string refused = session.Begin(*c.list, c.english);
  if (!refused.empty()) return c.Fail(refused);
  std::vector<InputFile> files;
  for (const std::string& path : cl.operands) {
    std::vector<InputFile> more = ReadInputs(path);
    for (InputFile& f : more) files.push_back(std::move(f));
  }
  const ImportResult r = ImportFiles(*c.list, c.state, c.labels, files);
  // A file with an error or a full list aborts before the data file is written, though each file's
  // summary line is still printed first.
  bool error = r.full;
  for (const FileSummary& s : r.files) {
    c.Say(SummaryLine(s, c.english));
    error = error || IsError(s);
  }
  if (r.full)
    c.err << "Pelkcard: "
          << c.T("mehr als 9999 Adressen", "more than 9999 addresses") << '\n';
  if (error) return c.Fail(c.T("Fehler beim Einlesen; die Datendatei bleibt unverändert.",
                               "Errors while reading; the data file stays as it was."));
  // The data file is written only when the import changed the list; the state is saved in either
  // case.
  if (c.list->DataModified) {
    const std::string failed = SaveDataFile(*c.list, r.changed, c.english);
    if (!failed.empty()) return c.Fail(failed);
  }
  const std::string stateFailed = SaveState(c);
  if (!stateFailed.empty()) return c.Fail(stateFailed);
  return kExitOk;
}

int Sync(Context& c, const CommandLine& cl) {
  const std::string& dir = cl.operands[0];
  WriteSession session;
  const std::string refused = session.Begin(*c.list, c.english);
  if (!refused.empty()) return c.Fail(refused);
  std::vector<VdirFile> files;
  if (!ReadVdir(dir, files)) return c.Fail(c.T("Kann das Verzeichnis nicht lesen: ", "Cannot read the directory ") + dir);
  const std::string fullDir = FullPath(dir);
  // An empty stored directory means no sync so far, which leaves the entries as they are.
  if (!c.state.dir.empty() && c.state.dir != fullDir) {
    // Another directory than last time: nothing of it is known yet.
    ForgetFiles(c.state);
  }
  int synced = 0;
  for (const StateEntry& e : c.state.entries) synced += e.file.empty() ? 0 : 1;
  // Addresses linked to a file at the last sync are counted; an empty directory that once held
  // some is treated as a fault rather than as every card deleted, so nothing is removed from Pelk.
  if (files.empty() && synced > 0)
    return c.Fail(c.T("Das Verzeichnis ist leer, hielt beim letzten Abgleich aber " + std::to_string(synced) +
                          " Adressen; nichts wurde geändert.",
                      "The directory is empty but held " + std::to_string(synced) +
                          " addresses at the last sync; nothing was changed."));
  SyncPlan plan = PlanSync(*c.list, c.state, c.labels, files);
  // With a full list nothing reaches the directory, the data file or the state file.
  if (plan.full)
    return c.Fail(c.T("Mehr als 9999 Adressen; nichts wurde geändert.", "More than 9999 addresses; nothing was changed."));
  // The directory first: when the data file cannot be written afterwards,
  // the next sync finds the same files again and nothing is lost.
  std::string failed = ApplyToDirectory(plan, dir);
  if (!failed.empty()) return c.Fail(failed);
  if (plan.listChanged) {
    failed = SaveDataFile(*c.list, plan.changed, c.english);
    if (!failed.empty()) return c.Fail(failed);
  }
  if (c.keepDeleted)
    for (const store::AddressRecord& r : plan.deleted) store::KeepDeletedAddress(r);
  c.state = std::move(plan.state);
  // The plan's state replaces the old one and is tied to the resolved directory, so the next run
  // can tell whether the same directory is being synced.
  c.state.dir = fullDir;
  failed = SaveState(c);
  if (!failed.empty()) return c.Fail(failed);
  auto n = [](int v) { return std::to_string(v); };
  c.Say(c.T(n(plan.toDir) + " nach " + dir + ", " + n(plan.fromDir) + " geändert aus " + dir + ", " + n(plan.added) +
                " neu aus " + dir + ", " + n(plan.removedInPelk) + " in Pelk gelöscht, " + n(plan.removedInDir) +
                " im Verzeichnis gelöscht, " + n(int(plan.conflicts.size())) + " Konflikte",
            n(plan.toDir) + " to " + dir + ", " + n(plan.fromDir) + " changed from " + dir + ", " + n(plan.added) +
                " new from " + dir + ", " + n(plan.removedInPelk) + " deleted in Pelk, " + n(plan.removedInDir) +
                " deleted in the directory, " + n(int(plan.conflicts.size())) + " conflicts"));
  for (const std::string& name : plan.conflicts)
    c.Say(c.T("Konflikt: ", "Conflict: ") + name +
          c.T(" - beide Fassungen behalten, die des Verzeichnisses mit Notiz \"Sync-Konflikt\"",
              " - both versions kept, the directory's with the note \"Sync-Konflikt\""));
  for (const std::string& name : plan.problems)
    c.Say(c.T("Keine lesbare vCard: ", "No readable vCard: ") + name);
  return kExitOk;
}

int Query(Context& c, const CommandLine& cl) {
  std::string text;
  // The operands are joined with single spaces into one search text, so several words are sought
  // as one phrase, not each on its own.
  for (const std::string& w : cl.operands) text += (text.empty() ? "" : " ") + w;
  int found = 0;
  c.out << QueryAddresses(*c.list, text, c.english, &found);
  // Finding nothing yields kExitNothingFound rather than the error code.
  return found > 0 ? kExitOk : kExitNothingFound;
}

}  // namespace

int RunPelkcard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CommandLine cl = ParseCommandLine(args);
  if (cl.command == Command::Help) {
    out << HelpText(platform::GermanLocale());
    return kExitOk;
  }
  if (cl.command == Command::Version) {
    out << VersionText();
    return kExitOk;
  }
  if (!cl.error.empty()) {
    err << "Pelkcard: " << cl.error << "\n" << HelpText(platform::GermanLocale());
    return kExitError;
  }
  // Members in declaration order: the streams, German until the configuration says otherwise,
  // default labels, an empty list, an empty state, and deleted addresses kept.
  Context c{out, err, false, {}, std::make_unique<store::AddressList>(), {}, true};
  platform::FilePlaces places;
  const std::string placeError = platform::SetUpFilePlaces({cl.dataFile, cl.configFile}, &places);
  if (!placeError.empty()) return c.Fail(placeError);

  // Defaults first, then the configuration file from the chosen place overrides them; the values
  // the commands need are copied out afterwards.
  core::LoadDefaults();
  core::ConfigFileName = places.configFile;
  core::ReadConfigFile({});
  const core::Config& cfg = core::TheConfig();
  // SPRACHE 1 selects English; any other value keeps German.
  c.english = cfg.SPRACHE == 1;
  c.labels.user1 = cfg.USER1;
  c.labels.user2 = cfg.USER2;
  // Group names fill indexes 1 to 9; index 0 stays empty.
  for (int g = 1; g <= 9; ++g) c.labels.groups[size_t(g)] = cfg.GRUPPENNAME[size_t(g)];
  c.keepDeleted = cfg.KEEPDELADR;

  const LoadStatus status = LoadDataFile(places.dataFile, *c.list);
  if (status == LoadStatus::ReadError)
    return c.Fail(c.T("Kann die Datendatei nicht lesen: ", "Cannot read the data file ") + places.dataFile);
  // A missing data file is accepted only for import and sync, which start from an empty list and
  // then save it.
  if (status == LoadStatus::Missing && cl.command != Command::Import && cl.command != Command::Sync)
    return c.Fail(c.T("Keine Datendatei: ", "No data file: ") + places.dataFile);
  // A query needs no UIDs.
  if (cl.command != Command::Query) LoadState(c);

  switch (cl.command) {
    case Command::Export: return Export(c, cl);
    case Command::Import: return Import(c, cl);
    case Command::Sync: return Sync(c, cl);
    case Command::Query: return Query(c, cl);
    // Help and Version return above, so only an unexpected command reaches here.
    default: return kExitError;
  }
}

}  // namespace card
