// Display form of paths and the directory check of the start-up.
#pragma once

#include <string>
#include <string_view>

namespace core {

// At most maxLen characters (and never more than 80): a longer path loses
// characters at its front and begins with "..". The case is kept.
std::string ShortenPath(int maxLen, std::string_view path);

// True if path names a directory afterwards; missing levels are created
// owner-only (mode 0700).
bool EnsureDirectory(std::string_view path);

// Start-up check of BACKUPPFAD, MEMO and EXPORTPFAD: creates what is missing,
// and shows ExportErrorBox for a memo or export directory that cannot be had.
void CheckStartupDirectories();

}  // namespace core
