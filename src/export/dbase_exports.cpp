#include "export/dbase_exports.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/run_flags.h"
#include "export/background_export.h"
#include "export/dbase_tables.h"
#include "export/format_exports.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp850.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

enum class Table { Pelk, StarOffice };

// Row 1 from column 27: the progress text, the address number at column 53.
constexpr int kProgressColumn = 27;
constexpr int kCounterColumn = 53;
constexpr int kProgressWidth = 36;

struct Notice {
  Table table;
  bool failed;
  std::string exportDir;
};

std::mutex g_noticeMutex;
std::vector<Notice> g_notices;  // in the order the exports ended

void Post(Notice n) {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  g_notices.push_back(std::move(n));
}

std::string_view FileName(Table t) { return t == Table::Pelk ? "Pelk.DBF" : "Adressen.DBF"; }

void ShowWriteError(Table t) {
  if (t == Table::Pelk) {
    tui::MessageBox("[dBase File]", {"Kann Datei »Pelk.DBF« nicht schreiben!"_cp}, true, 17, 10, 63, 16);
  } else {
    tui::MessageBox("[SO 5.1 dBase File]",
                    {tui::ByLanguage("Kann Datei »Adressen.DBF« nicht schreiben!"_cp, "Cannot write to »Adressen.DBF«!"_cp)},
                    true, 17, 10, 63, 16);
  }
}

void ShowStarOfficeDone(const std::string& exportDir) {
  const int x1 = tui::ScreenCols() / 2 - 30;
  const int y1 = tui::ScreenRows() / 2 - 4;
  std::vector<std::string> lines;
  if (tui::English()) {
    lines = {std::string("File »Adressen.DBF« created in directory"_cp), exportDir};
  } else {
    lines = {std::string("Datei »Adressen.DBF« in Verzeichnis"_cp), exportDir, "erstellt."};
  }
  tui::MessageBox("[SO 5.1 dBase File]", lines, false, x1, y1, x1 + 60, y1 + 8);
}

// Everything the thread needs, taken on the main thread: the thread touches
// nothing but its copy of the list, the console and the file.
struct Job {
  Table table;
  std::string path;
  std::string exportDir;
  DbaseSettings settings;
  std::string progressText;
  uint8_t labelAttr;
  uint8_t counterAttr;
  std::vector<platform::Cell> titleCells;  // what the progress text covers

  void operator()(const ListCopy& copy) const {
    platform::Console& console = platform::TheConsole();
    // Flushed from here: the main thread may be waiting for a key meanwhile.
    console.WriteText(kProgressColumn, 1, progressText, labelAttr);
    console.Flush();
    const DbaseProgress progress = [&](int32_t index) {
      console.WriteText(kCounterColumn, 1, std::to_string(index), counterAttr);
      console.Flush();
      // Leaves the foreground room to breathe.
      platform::SleepMs(2);
    };
    const int status = table == Table::Pelk ? WritePelkDbf(path, copy, settings, progress)
                                            : WriteStarOfficeDbf(path, copy, settings, progress);
    console.WriteBlock(kProgressColumn, 1, kProgressColumn + kProgressWidth - 1, 1, titleCells);
    console.Flush();
    if (status != 0 || table == Table::StarOffice) {
      Post({table, status != 0, exportDir});
      platform::WakeKeyWait();  // the main loop may be waiting for a key
    }
  }
};

void StartTableExport(store::AddressList& list, Table table) {
  const core::Config& c = core::TheConfig();
  Job job;
  job.table = table;
  job.exportDir = c.EXPORTPFAD;
  job.path = c.EXPORTPFAD + std::string(FileName(table));
  job.settings.english = tui::English();
  job.settings.userLabels = {c.USER0, c.USER1, c.USER2};
  job.settings.groupFilter = list.GroupFilter;
  job.progressText = table == Table::Pelk
                         ? std::string("dBase Export in Pelk.DBF:           ")
                         : std::string(tui::ByLanguage("dBase Export für SO 5.1:            "_cp,
                                                       "dBase Export for SO 5.1:            "));
  job.labelAttr = tui::Color(tui::kLabelColor);
  job.counterAttr = tui::Color(tui::kCounterColor);
  job.titleCells = platform::TheConsole().ReadBlock(kProgressColumn, 1, kProgressColumn + kProgressWidth - 1, 1);

  // Read-only mode and a running export are refused by StartBackgroundExport
  // with their own windows; otherwise the file must be writable before the
  // thread starts, so that the failure is told here.
  if (!list.ReadOnlyMode && core::ExportDone && DbfProbe(job.path) != 0) {
    ShowWriteError(table);
    return;
  }
  StartBackgroundExport(list, std::move(job));
}

}  // namespace

void ExportPelkDbf(store::AddressList& list) { StartTableExport(list, Table::Pelk); }

void ExportStarOffice(store::AddressList& list) { StartTableExport(list, Table::StarOffice); }

void PollExportNotices() {
  std::vector<Notice> notices;
  {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    notices.swap(g_notices);
  }
  for (const Notice& n : notices) {
    if (n.failed) {
      ShowWriteError(n.table);
    } else {
      ShowStarOfficeDone(n.exportDir);
    }
  }
}

bool ExportNoticePending() {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  return !g_notices.empty();
}

}  // namespace exports
