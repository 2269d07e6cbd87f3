/*
 * Appends timestamped lines to Pelk.LOG in the program directory and switches itself off after the
 * first failed write. LogAction builds each line with LogLine and writes it under g_logMutex
 * through a side file opened anew for every line. Only a line starting with the first byte of "└"
 * is synced at once; SyncLog syncs on request. The shared g_failed flag stops both LogAction and
 * SyncLog until ResetLogFailure.
 */
#include "core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "core/config.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/program_dir.h"
#include "platform/side_files.h"
#include "tui/dialogs.h"

namespace core {

using namespace platform::literals;

std::atomic<bool> LogOn{true};

namespace {

// Indexed 0 = Sunday, as LogWeekday normalises.
constexpr std::string_view kGermanDays[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
constexpr std::string_view kEnglishDays[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

std::atomic<bool> g_failed{false};
std::mutex g_logMutex;  // one line at a time, and the sync

std::string LogPath() { return platform::ProgramDir() + "Pelk.LOG"; }

// On an open, write or fsync failure this returns false and puts a DOS-style code in *error.
bool WriteLine(const std::string& line, bool sync, int* error) {
  platform::SideFile side;
  int err = 0;
  if (!platform::OpenSideFile(LogPath(), side, &err)) {
    *error = platform::DosErrorFromErrno(err, true);
    return false;
  }
  const int fd = side.fd.Get();
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl | O_APPEND);  // another copy may log at the same time
  const char* p = line.data();
  size_t left = line.size();
  // Partial writes continue from where they stopped, and EINTR retries. A write of zero bytes is
  // reported as ENOSPC.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = platform::DosErrorFromErrno(n < 0 ? errno : ENOSPC, true);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (sync && ::fsync(fd) != 0) {
    *error = platform::DosErrorFromErrno(errno, true);
    return false;
  }
  // Only a log file this call created also has its directory synced.
  if (side.created) platform::SyncDirectoryOf(LogPath());
  return true;
}

void ReportFailure(int error) {
  const std::string code = std::to_string(error);
  tui::MessageBox("[Pelk.LOG]",
                  {tui::English() ? "Cannot write to Pelk.LOG (error " + code + ")."
                                  : "Kann nicht in Pelk.LOG schreiben (Fehler " + code + ").",
                   tui::ByLanguage("Pelk läuft ohne Log weiter."_cp, "Pelk goes on without the log.")},
                  true, 14, 9, 66, 15);
}

}  // namespace

std::string_view LogWeekday(int weekday, bool english) {
  // Any int maps into 0..6, e.g. -1 gives ((-1 % 7) + 7) % 7 = 6, Saturday.
  int d = ((weekday % 7) + 7) % 7;
  return english ? kEnglishDays[d] : kGermanDays[d];
}

std::string LogLine(const platform::LocalTime& t, bool english, std::string_view text) {
  char stamp[64];
  // The year is not padded, unlike the other fields.
  std::snprintf(stamp, sizeof stamp, " %02d.%02d.%d %02d:%02d:%02d ", t.day, t.month, t.year, t.hour,
                t.minute, t.second);
  std::string line(LogWeekday(t.weekday, english));
  line += stamp;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    line += b < 32 || b == 127 ? '?' : c;
  }
  return line;
}

void LogAction(std::string_view text) {
  if (!LogOn || g_failed) return;
  std::string line = LogLine(platform::Now(), TheConfig().SPRACHE == 1, text);
  line += "\r\n";
  // The line that ends a run reaches the disk with everything before it.
  const bool sync = !text.empty() && text[0] == "└"_cp[0];
  int error = 0;
  bool ok;
  {
    std::lock_guard lock(g_logMutex);
    ok = WriteLine(line, sync, &error);
  }
  // exchange lets only the first failing call report. Any later failure, from any thread, returns
  // silently because g_failed is already true.
  if (ok || g_failed.exchange(true)) return;
  // Once; the addresses matter more than the log.
  ReportFailure(error);
}

void SyncLog() {
  if (g_failed) return;
  std::lock_guard lock(g_logMutex);
  // Opened read-only just to fsync. A missing log, or a symlink at its path (O_NOFOLLOW), makes
  // the open fail and nothing is synced.
  platform::UniqueFd fd(::open(LogPath().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

bool LogFailed() { return g_failed.load(); }

void ResetLogFailure() { g_failed = false; }

}  // namespace core
