#include "core/data_file.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/fatal_error.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/redo_file.h"
#include "platform/runtime_error.h"
#include "store/address_list.h"
#include "store/data_file_codec.h"
#include "store/journal.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace core {

namespace {

using namespace platform::literals;

void ShowBanner() {
  tui::OpenWindow(25, 3, 55, 7, tui::Color(tui::kDialogColor), "[Made in Germany]");
  const int width = (55 - 25 - 1) - 5;  // interior less 5
  const std::string bar(static_cast<size_t>(width), static_cast<char>(0xDB));
  tui::WriteAt(4, 1, bar, 0);
  tui::WriteAt(4, 2, bar, 4);
  tui::WriteAt(4, 3, bar, 14);
}

[[noreturn]] void ReadErrorExit(const store::AddressList& list) {
  const std::string path = ShortenPath(38, list.DataFileName);
  tui::OpenWindow(7, 8, 73, 17, tui::Color(tui::kDialogColor), tui::ByLanguage("[Lese Fehler]", "[Read error]"));
  const uint8_t attr = tui::Color(tui::kDialogColor);
  tui::WriteCentered(2, std::string(tui::ByLanguage("Fehler beim Lesen aus: ", "Error reading from: ")) + path, attr);
  tui::WriteCentered(4, tui::ByLanguage("Wahrscheinlich hat die Datei kein Pelk", "Maybe the data has no Pelk data format"),
                     attr);
  tui::WriteCentered(5, tui::ByLanguage("Daten Format, oder die Datei ist defekt!", "or the file is corrupted!"), attr);
  tui::WriteCentered(7, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::Beep();
  tui::WaitKey();
  tui::CloseWindow();
  // The program ends here, exit code 0; nothing has been or will be written.
  throw platform::RuntimeError(0, "read error in the data file");
}

void NewFile(store::AddressList& list, const std::string& display) {
  tui::OpenWindow(10, 10, 70, 20, tui::Color(tui::kDialogColor), "[OS/2 is good for you]");
  const uint8_t attr = tui::Color(tui::kDialogColor);
  if (tui::English()) {
    tui::WriteCentered(2, "Cannot open file " + display, attr);
    tui::WriteCentered(3, "Creating new file. ", attr);
    tui::WriteCentered(5, "Please enter your own address and use Alt-E to mark is", attr);
    tui::WriteCentered(6, "as your own address!", attr);
  } else {
    tui::WriteCentered(2, std::string("Habe Adreßdatei "_cp) + display + " nicht gefunden.", attr);
    tui::WriteCentered(3, "Erzeuge neue Datei. ", attr);
    tui::WriteCentered(5, "Die eigene Adresse sollte eingegeben werden, und mit", attr);
    tui::WriteCentered(6, "[Alt-E] als solche markiert werden!", attr);
  }
  tui::WriteCentered(8, tui::KeyPrompt(), tui::Color(tui::kDialogAccentColor));
  tui::WaitKey();
  tui::CloseWindow();
  LogAction(std::string("│ Neue Adressdatei "_cp) + display);
  // Created only where there is none: a file found empty may have been
  // written by another copy while this window waited for its key, and a
  // read-only run writes nothing at all.
  if (!list.ReadOnlyMode) {
    if (!platform::CreateFileIfMissing(list.DataFileName))
      FatalError(list,
                 tui::ByLanguage("Disk(ette) voll oder schreibgeschützt!"_cp, "Disc(ette) full or write-protected!"));
    platform::SetReadOnly(list.DataFileName);
  }
  store::StartNewList(list);
}

void TooManyAddresses(const store::AddressList& list) {
  const std::string display = ShortenPath(38, list.DataFileName);
  LogAction(std::string("│ Nur lesen, zu viele Adressen in "_cp) + display);
  if (tui::English()) {
    tui::MessageBox("[Warning]",
                    {display, "holds more addresses than Pelk can keep.",
                     "Only the first 9999 are shown. To keep the", "others the file is not written in this run."},
                    true, 14, 8, 66, 16);
  } else {
    tui::MessageBox("[Achtung]",
                    {display, "enthält mehr Adressen, als Pelk halten kann."_cp,
                     "Nur die ersten 9999 werden gezeigt. Damit keine"_cp,
                     "verloren gehen, wird die Datei in diesem Lauf"_cp, "nicht geschrieben."},
                    true, 14, 8, 66, 17);
  }
}

}  // namespace

void ReadAddressFile(store::AddressList& list) {
  store::ReleaseAddresses(list);
  list.JumpMarks.fill(0);
  list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  ShowBanner();

  const std::string& path = list.DataFileName;
  const std::string display = ShortenPath(20, path);
  // A rewrite in place cut short by a kill is finished before anything reads the file.
  if (platform::FinishInterruptedRewrite(path) == platform::RedoOutcome::Finished)
    LogAction(std::string("│ Unterbrochenes Schreiben von "_cp) + path + " beendet");
  // Attributes belong to a regular data file only, never to whatever else
  // might carry its name.
  const bool regular = platform::IsRegularFile(path);
  if (regular) platform::SetArchive(path);
  auto size = platform::FileSize(path);
  // Only a missing or empty file starts a new one: an existing file that
  // cannot be read must never be replaced by an empty list.
  if (!size || *size == 0) {
    NewFile(list, display);
    tui::CloseWindow();  // banner
    return;
  }
  // The list takes at most kMaxFileRecords records: a larger file is read no
  // further, whatever its size.
  const size_t limit = store::kMaxFileRecords * store::kRecordSize;
  // One read straight into the block the list keeps its records in.
  store::DataFileBytes bytes;
  int error = 0;
  const bool readable = store::ReadDataFileBytes(path, limit, bytes, &error);
  const uint64_t fileSize = bytes.size < limit ? bytes.size : std::max<uint64_t>(*size, bytes.size);

  LogAction(std::string("│ Lese Daten aus "_cp) + display);
  tui::OpenWindow(17, 10, 63, 16, tui::Color(tui::kDialogColor));
  const uint8_t attr = tui::Color(tui::kDialogColor);
  tui::WriteCentered(2, std::string(tui::ByLanguage("Lese Adressen aus: ", "Reading data from: ")) + display, attr);
  tui::WriteAt(15, 4, tui::ByLanguage("Bitte warten   ", "Please wait    "), attr);

  // On a read error the banner and the read window stay beneath the error
  // window: the program ends from there.
  if (!readable) {
    if (regular) platform::SetReadOnly(path);
    ReadErrorExit(list);
  }
  if (bytes.size == 0) {  // emptied between the size check and the read
    tui::CloseWindow();
    NewFile(list, display);
    tui::CloseWindow();
    return;
  }
  static constexpr char kSpinner[] = "|/-\\";
  int turn = 0;
  const store::LoadResult result = store::LoadAddresses(
      list, std::move(bytes),
      [&] {
        tui::WriteAt(28, 4, std::string(1, kSpinner[turn]), attr);
        turn = (turn + 1) % 4;
        platform::TheConsole().Flush();  // the spinner turns while the file loads
      },
      fileSize);
  platform::SetReadOnly(path);
  if (result.status == store::LoadStatus::ReadError) {
    store::ReleaseAddresses(list);
    ReadErrorExit(list);
  }
  tui::CloseWindow();  // read window
  tui::CloseWindow();  // banner
  if (result.truncated) {
    list.ReadOnlyMode = true;
    TooManyAddresses(list);
  }
}

bool WriteAddressFile(store::AddressList& list, bool release) {
  if (list.ReadOnlyMode) {
    // Another copy owns the file, or it holds more than this run could write back.
    if (release) store::ReleaseAddresses(list);
    return false;
  }
  const std::string& path = list.DataFileName;
  const auto needed = static_cast<uint64_t>(list.AddressCount) * store::kRecordSize;
  if (auto free = platform::FreeBytes(path); free && *free <= needed)
    FatalError(list, "Sorry ... kein Platz auf Disk(ette) um Adressen zu schreiben!");

  platform::SetArchive(path);
  platform::AtomicFile file;
  if (!file.Open(path)) FatalError(list, std::string("Kann Datei »"_cp) + path + std::string("« nicht schreiben!"_cp));
  if (file.InPlace()) {
    // No new name can be made beside it, or it has other names: it is
    // written over, and the journal stays until that is complete and synced.
    static bool said = false;
    if (!said) {
      said = true;
      LogAction(std::string("│ Schreibe direkt in "_cp) + path + ", Journal bis dahin in " + store::JournalPath(list));
    }
  }

  tui::OpenWindow(20, 10, 60, 16, tui::Color(tui::kDialogColor), "[Schreibe Adressen]");
  const uint8_t attr = tui::Color(tui::kDialogColor);
  const std::string tail = path.size() > 12 ? path.substr(path.size() - 12) : path;
  tui::WriteCentered(2, "Schreibe Adressen in : " + tail, attr);
  tui::WriteCentered(4, "Bitte warten ", attr);
  platform::TheConsole().Flush();  // the box is up while the file is written

  const std::string bytes = store::SerialiseAddresses(list);
  if (release) store::ReleaseAddresses(list);
  int error = 0;
  if (!file.Write(bytes, &error) || !file.Commit(&error)) {
    // The old file is still whole; the run ends with the error's code.
    file.Abandon();
    throw platform::RuntimeError(error == 39 ? platform::kErrorDiskFull : error, "writing the data file");
  }
  platform::SetReadOnly(path);
  tui::CloseWindow();
  store::DeleteJournal(list);
  return true;
}

}  // namespace core
