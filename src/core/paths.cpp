/*
 * Formats paths for display and makes sure the configured directories exist at start-up. Memo and
 * export directories that cannot be had are reported through ExportErrorBox with code 3.
 */
#include "core/paths.h"

#include <algorithm>

#include "core/config.h"
#include "core/export_error_box.h"
#include "platform/cp850.h"
#include "platform/file_places.h"
#include "platform/files.h"
#include "tui/dialogs.h"

namespace core {

using namespace platform::literals;

// maxLen is clamped to 0..80. A longer path keeps its last n characters, and its first two become
// dots: n = 5 on "/home/user" keeps "/user" and gives "..ser".
std::string ShortenPath(int maxLen, std::string_view path) {
  int n = std::clamp(maxLen, 0, 80);
  if (int(path.size()) <= n) return std::string(path);
  std::string s(path.substr(path.size() - size_t(n)));
  for (size_t i = 0; i < s.size() && i < 2; ++i) s[i] = '.';
  return s;
}

bool EnsureDirectory(std::string_view path) {
  if (path.empty()) return false;
  // Every missing level is created, owner-only; a file in the way makes this fail.
  if (!platform::MakeOwnerOnlyDirs(std::string(path)).empty()) return false;
  // The result comes from the final directory check, not from the creation step alone.
  return platform::IsDirectory(std::string(path));
}

void CheckStartupDirectories() {
  const Config& c = TheConfig();
  EnsureDirectory(c.BACKUPPFAD);  // the backup thread reports a missing one
  if (!EnsureDirectory(c.MEMO)) {
    core::ExportErrorBox(3,
                            tui::ByLanguage("Einen gültigen Pfad für »MemoDir« in Pelk.Cfg eingeben!"_cp,
                                            "Enter a correct path for »MemoDir« in Pelk.Cfg!"_cp),
                            c.MEMO);
  }
  if (!EnsureDirectory(c.EXPORTPFAD)) {
    core::ExportErrorBox(
        3,
        tui::ByLanguage("Einen gültigen Pfad für »ExportPfad« in Pelk.Cfg eingeben!"_cp,
                        "Enter a correct path for »ExportPfad« in Pelk.Cfg!"_cp),
        c.EXPORTPFAD);
  }
}

}  // namespace core
