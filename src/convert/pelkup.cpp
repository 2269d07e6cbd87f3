/*
 * Runs the interactive Pelkup conversion. Run::Main removes by-products of earlier runs, finds the
 * version of Pelk.DAT in io.dir and, for 1.20 to 1.50, asks for the confirmation phrase before
 * Convert. Convert writes each old record as a current AddressRecord into PelkNeu.DAT through
 * platform::AtomicFile. It then renames Pelk.DAT to PelkAlt.DAT and PelkNeu.DAT to Pelk.DAT. Text
 * is written as CP850 and turned into UTF-8 on io.out, coloured only when io.colors is set; keys
 * come through io's callbacks.
 */
#include "convert/pelkup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "convert/old_layouts.h"
#include "convert/version.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace convert {
namespace {

using namespace platform::literals;

constexpr std::string_view kDataName = "Pelk.DAT";
constexpr std::string_view kNewName = "PelkNeu.DAT";
constexpr std::string_view kOldName = "PelkAlt.DAT";
constexpr std::string_view kLogName = "Pelkup.LOG";
// The answer is compared after a trailing CR is dropped, the text is turned into CP850 and each
// byte is passed through platform::RaiseLetter.
constexpr std::string_view kConfirm = "RHX BRUU";

// DOS colour number -> ANSI foreground.
constexpr int kAnsiForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr int kLightGrey = 7, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;

// Up to n bytes, fewer only at the end of the file; -1 on an error.
long ReadUpTo(int fd, char* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, p + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

struct Run {
  PelkupIo& io;

  std::string Path(std::string_view name) const { return io.dir + std::string(name); }
  void Color(int dos) {
    // dos & 15 keeps the index inside the 16-entry table.
    if (io.colors) *io.out << "\x1b[" << kAnsiForeground[dos & 15] << 'm';
  }
  void Write(std::string_view cp850) { *io.out << platform::Utf8FromCp850(cp850); }
  void Line(std::string_view cp850 = {}) {
    Write(cp850);
    *io.out << '\n';
  }
  void Bell() { *io.out << '\a'; }

  // Discard keys, prompt, wait, discard again.
  int WaitAndEnd() {
    // Output is flushed before keys are dropped, and keys are dropped again after the wait. A key
    // typed ahead cannot skip the prompt, and further keys do not stay in the input.
    io.out->flush();
    io.discardKeys();
    Write("Weiter mit 'ner Taste");
    io.out->flush();
    io.waitKey();
    io.discardKeys();
    Line();
    return 0;
  }

  bool Confirmed() {
    Color(kLightCyan);
    Line("Kann's losgehn? / Ready to convert?");
    Line("Wenn JA bitte \"RHX BRUU\" (ohne Anführungszeichen) eingeben"_cp);
    Write("Type \"RHX BRUU\" (without quotes) to start: ");
    Color(kLightRed);
    io.out->flush();
    std::string answer;
    // Without an input stream the answer stays empty and the conversion is aborted.
    if (io.in) std::getline(*io.in, answer);
    Color(kLightGrey);
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    std::string key = platform::Cp850FromUtf8(answer);
    for (char& c : key) c = static_cast<char>(platform::RaiseLetter(static_cast<uint8_t>(c)));
    if (key == kConfirm) return true;
    Line("Konvertierung abgebrochen / Program aborted");
    return false;
  }

  // The converted file cannot be made (or not completed): the data file stays.
  int CannotCreate() {
    Line(std::string("Kann Datei »"_cp) + std::string(kNewName) + std::string("« nicht anlegen!"_cp));
    return WaitAndEnd();
  }

  int Convert(OldVersion v) {
    // Read record by record: the file may be of any size.
    // Non-blocking until the type is known: a FIFO must not hold the open.
    const platform::UniqueFd in(::open(Path(kDataName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    // Anything but a regular file, such as a directory or a FIFO, is refused like a missing file.
    if (!in.Valid() || ::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
      Line(std::string("Kann Datei »"_cp) + std::string(kDataName) + std::string("« nicht öffnen!"_cp));
      return WaitAndEnd();
    }
    // The converted file appears under its name only when complete.
    platform::AtomicFile out;
    if (!out.Open(Path(kNewName))) return CannotCreate();
    Line(std::string("Lese aus »"_cp) + std::string(kDataName) + std::string("« - schreibe in »"_cp) +
         std::string(kNewName) + std::string("«"_cp));

    const size_t size = OldRecordSize(v);
    const std::string header = "PelkDatenVersion " + std::string(VersionText(v));
    std::string record(size, '\0');
    long written = 0;
    bool hadHeader = false;
    for (bool first = true;; first = false) {
      const long got = ReadUpTo(in.Get(), record.data(), size);
      if (got == 0) break;
      // A partial record means the file size is no multiple of this version's record size. The
      // output is abandoned and Pelk.DAT is left as it was.
      if (got < 0 || static_cast<size_t>(got) < size) {
        Bell();
        Line();
        Line(std::string("Fehler beim Lesen von »"_cp) + std::string(kDataName) + "!");
        Line(std::string("Vermutlich ist »"_cp) + std::string(kDataName) + std::string("« schon konvertiert."_cp));
        out.Abandon();
        return 0;
      }
      const std::string_view old(record);
      store::AddressRecord rec = ConvertRecord(old, v);
      // Only the first record may be a header, and only its Name field is searched. A 1.60 marker
      // or an unknown version marker ends with 99. A header matching this version gets the current
      // header name and is left out of the final count.
      if (first) {
        const std::string_view name = OldName(old);
        if (name.find("PelkDatenVersion 1.60") != std::string_view::npos) {
          Line("Datenversion auf dem neusten Stand, keine Konvertierung notwendig");
          out.Abandon();
          return 99;
        }
        if (name.find(header) != std::string_view::npos) {
          rec.Name.assign_clean(store::kHeaderName);
          hadHeader = true;
        } else if (name.find("PelkDatenVersion") != std::string_view::npos) {
          Line("Datenversion zu alt. Bitte an den Autor wenden, keine Konvertierung möglich"_cp);
          out.Abandon();
          return 99;
        }
      }
      int error = 0;
      // Each record goes out as its raw bytes, sizeof rec at a time.
      if (!out.Write(std::string_view(reinterpret_cast<const char*>(&rec), sizeof rec), &error)) {
        out.Abandon();
        Line();
        return CannotCreate();
      }
      ++written;
      // One dot per 20 records written shows progress on a single line.
      if (written % 20 == 0) {
        Write(".");
        io.out->flush();
      }
    }
    if (!out.Commit()) {
      Line();
      return CannotCreate();
    }

    Color(kWhite);
    Line();  // ends the line of dots
    // Pelk.DAT is moved aside first. If that fails, Pelk.DAT still exists, so the second rename,
    // which never replaces, fails too and the unconverted data stays.
    Rename(kDataName, kOldName);
    Rename(kNewName, kDataName);
    Line();
    Color(kLightGrey);
    // A header record was written but holds no address, so it is not counted.
    Line("OK! - " + std::to_string(written - (hadHeader ? 1 : 0)) + " Adressen konvertiert.");
    return WaitAndEnd();
  }

  // A rename never replaces an existing file: after a failed first rename the
  // second must not overwrite the unconverted data.
  void Rename(std::string_view from, std::string_view to) {
    Write("Umbenennen: " + std::string(from) + " -=> " + std::string(to));
    if (platform::RenameNoReplace(Path(from), Path(to))) {
      Write(" OK!");
    } else {
      Write(" Fehler!");
      Bell();
    }
    Line();
  }

  int Main() {
    io.clearScreen();
    Color(kLightRed);
    Line("Pelkup - 32bit - v1.80 - Konvertiert Pelk Daten nach v1.6x");
    Color(kYellow);
    Line("Liest die Versionen 1.20, 1.30, 1.40 und 1.50 - 16.05.2001");
    Color(kLightGrey);

    platform::DeleteFile(Path(kLogName));
    // Without Pelk.DAT these two may be the only copies of the data (a run
    // that stopped between its renames): keep them then.
    if (platform::FileExists(Path(kDataName))) {
      platform::DeleteFile(Path(kOldName));
      platform::DeleteFile(Path(kNewName));
    }

    // Example: 140 is converted with the Record130 layout once confirmed. 160 to 171 need nothing,
    // and any other value ends with a message and code 0.
    const int version = VersionOfFile(Path(kDataName));
    switch (version) {
      case 120: return Confirmed() ? Convert(OldVersion::V120) : 0;
      case 130: return Confirmed() ? Convert(OldVersion::V130) : 0;
      case 140: return Confirmed() ? Convert(OldVersion::V140) : 0;
      case 150: return Confirmed() ? Convert(OldVersion::V150) : 0;
      case 160:
      case 165:
      case 166:
      case 170:
      case 171:
        Line("Pelk.DAT auf aktuellem Stand. Keine Konvertierung nötig"_cp);
        Line("Pelk.DAT doesn't need to be converted.");
        return 0;
      default:
        Line(std::string("Bitte an den Autor wenden, keine Konvertierung möglich. Deiner Version: "_cp) +
             std::to_string(version));
        Line("Cannot convert Pelk.DAT. Please report to author. Your version: " + std::to_string(version));
        return 0;
    }
  }
};

}  // namespace

int RunPelkup(PelkupIo& io) {
  Run run{io};
  int code = run.Main();
  // Resets the terminal's attributes after the last colour change, then flushes everything
  // written.
  if (io.colors) *io.out << "\x1b[0m";
  io.out->flush();
  return code;
}

}  // namespace convert
