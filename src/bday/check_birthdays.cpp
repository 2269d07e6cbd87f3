#include "bday/check_birthdays.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bday/output.h"
#include "bday/tone.h"
#include "calendar/date_birthday.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace bday {

using namespace platform::literals;

namespace {

// File names come from the command line as UTF-8; they are shown like any text.
std::string Shown(const std::string& utf8) { return platform::Cp850FromUtf8(utf8); }

// prefix + name + suffix, the name in the guillemets of the messages.
std::string Quoted(std::string_view prefix, const std::string& name, std::string_view suffix) {
  std::string s(prefix);
  s += Shown(name);
  s += suffix;
  return s;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reads exactly one record; 1 = record, 0 = clean end of file, -1 = error
// (including a piece of a record at the end).
int ReadRecord(int fd, store::AddressRecord& r) {
  auto* p = reinterpret_cast<unsigned char*>(&r);
  size_t got = 0;
  while (got < store::kRecordSize) {
    const ssize_t n = ::read(fd, p + got, store::kRecordSize - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) return got == 0 ? 0 : -1;
    got += size_t(n);
  }
  return 1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

std::string FullName(const store::AddressRecord& r) { return r.Name.get() + " " + r.Vorname.get(); }

void SemaphoreFailed(const std::string& name) {
  Tone(700, 100);
  WriteLine(Quoted("Kann Semaphore »"_cp, name, "« nicht schreiben!"_cp));
}

// The semaphore must never be the data file itself: truncating it would lose
// every address.
bool SameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string AgeText(std::string_view geboren, int currentYear) {
  const size_t first = geboren.find('.');
  const size_t second = first == std::string_view::npos ? first : geboren.find('.', first + 1);
  if (second == std::string_view::npos) return "?";
  const std::string_view year = geboren.substr(second + 1);
  if (!AllDigits(year)) return "?";
  if (year.size() == 4) {
    const int y = (year[0] - '0') * 1000 + (year[1] - '0') * 100 + (year[2] - '0') * 10 + (year[3] - '0');
    return currentYear >= y ? std::to_string(currentYear - y) : "?";
  }
  if (year.size() == 2) {
    int y = currentYear / 100 * 100 + (year[0] - '0') * 10 + (year[1] - '0');
    if (y > currentYear) y -= 100;
    return std::to_string(currentYear - y);
  }
  return "?";
}

int DistanceOf(const store::AddressRecord& r, const dates::Date& today) {
  const auto dm = dates::BirthdayDayMonth(r.Geboren.view());
  if (!dm) return -1;
  const auto d = dates::BirthdayDistance(today.year, today.month, today.day, *dm);
  return d ? *d : -1;
}

CheckResult CheckBirthdays(const Options& options, const dates::Date& today) {
  CheckResult result;
  const std::string& path = options.dataFile;

  // Only a regular file is taken: a pipe must not block a start-up script,
  // and a directory or device keeps its permissions.
  platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.Valid() && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.Reset();
  if (fd.Valid()) {
    // The data file rests read-only between runs.
    platform::SetArchive(path);
    if (st.st_size == 0) {
      fd.Reset();
      platform::SetReadOnly(path);
    }
  }
  if (!fd.Valid()) {
    WriteLine(Quoted("Datei »"_cp, path, "« nicht gefunden !"_cp));
    Bell();
    return result;
  }
  result.fileFound = true;

  platform::UniqueFd sem;
  if (!options.semaphore.empty()) {
    if (SameFile(fd.Get(), options.semaphore)) {
      SemaphoreFailed(options.semaphore);
    } else {
      // Without a reader a pipe fails at once instead of blocking.
      // Never through a link: one planted in a shared folder would have us truncate its target.
      sem.Reset(::open(options.semaphore.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                       0666));
      if (!sem.Valid()) SemaphoreFailed(options.semaphore);
    }
  }

  SetColour(kLightGrey);
  WriteLine(Quoted("Lese aus »"_cp, path, "«"_cp));
  SetColour(kWhite);

  store::AddressRecord r;
  bool first = true;
  for (;;) {
    const int got = ReadRecord(fd.Get(), r);
    if (got == 0) break;
    if (got < 0) {
      fd.Reset();
      platform::SetReadOnly(path);
      sem.Reset();  // left as far as it was written
      WriteLine();
      for (int i = 0; i < 3; ++i) Tone(700, 100);
      SetColour(kYellow);
      WriteLine(Quoted("Fehler bein Lesen von »"_cp, path, "«"_cp));
      WriteLine(Shown(options.programPath) + " abgebrochen !");
      result.readError = true;
      return result;
    }
    const bool header = first && store::IsHeader(r);
    first = false;
    if (header) continue;
    ++result.records;

    const int d = DistanceOf(r, today);
    if (d < 0 || d > options.daysAhead) continue;
    ++result.found;
    if (d == 1) {
      SetColour(kLightCyan);
      WriteLine(FullName(r) + " - Geburtstag morgen");
    } else if (d >= 2) {
      SetColour(kWhite);
      WriteLine(FullName(r) + " - Geburtstag in " + std::to_string(d) + " Tagen");
    } else {
      result.birthdayToday = true;
      const std::string age = AgeText(r.Geboren.view(), today.year);
      if (sem.Valid() && !WriteAll(sem.Get(), FullName(r) + " -=> " + age + "\r\n")) {
        sem.Reset();
        SemaphoreFailed(options.semaphore);
      }
      SetColour(kLightGreen);
      WriteLine(FullName(r) + " - " + r.Geboren.get() + " - " + age);
    }
  }

  if (sem.Valid()) {
    // Only a file of our own goes again, never a device such as /dev/null.
    struct stat ss {};
    const bool regular = ::fstat(sem.Get(), &ss) == 0 && S_ISREG(ss.st_mode);
    sem.Reset();
    if (result.found == 0 && regular) ::unlink(options.semaphore.c_str());
  }
  fd.Reset();
  platform::SetReadOnly(path);

  SetColour(kLightGrey);
  WriteLine(std::to_string(result.records) + " Adressen durchsucht.");
  return result;
}

}  // namespace bday
