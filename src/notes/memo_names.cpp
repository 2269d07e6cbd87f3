#include "notes/memo_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/files.h"

namespace notes {

namespace {

bool IsControl(char c) {
  auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// The value of an extension made only of digits, 0 for any other.
long ExtensionNumber(std::string_view ext) {
  if (ext.empty() || ext.size() > 9) return 0;
  long n = 0;
  for (char c : ext) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string CheckMemoDir(std::string_view configured) {
  if (configured.empty()) return "";
  std::string folder = platform::AbsolutePath(configured);
  if (folder.empty()) return "";
  if (folder.back() != '/') folder += '/';
  const std::string test = folder + std::string(kMemoTestFile);
  // A test file left behind by a killed run is removed, never followed.
  int fd = ::open(test.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(test.c_str()) == 0)
    fd = ::open(test.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return "";
  ::close(fd);
  if (::unlink(test.c_str()) != 0) return "";
  return folder;
}

std::string MemoBaseName(std::string_view name) {
  std::string base(name.substr(0, 8));
  for (char& c : base)
    if (c == ' ' || c == '/' || IsControl(c)) c = '_';
  if (base.empty()) return "_";
  if (base[0] == '.') base[0] = '_';
  return base;
}

std::string MemoNumberText(int n) {
  std::string s = std::to_string(n);
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

std::string NextMemoNumber(const std::string& folder, std::string_view base) {
  // All numbers in use first: taking them in directory order, as they come,
  // could hand out a number whose file is listed later.
  std::set<long> used;
  if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      std::string_view entry = e->d_name;
      if (entry.size() <= base.size() + 1 || entry.substr(0, base.size()) != base || entry[base.size()] != '.')
        continue;
      if (long n = ExtensionNumber(entry.substr(base.size() + 1)); n > 0) used.insert(n);
    }
    ::closedir(d);
  }
  long c = 1;
  while (used.count(c) != 0) ++c;
  return MemoNumberText(static_cast<int>(c));
}

std::string NewMemoName(const std::string& folder, std::string_view name) {
  std::string base = MemoBaseName(name);
  return base + "." + NextMemoNumber(folder, base);
}

bool IsPlainMemoName(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (c == '/' || IsControl(c)) return false;
  return true;
}

}  // namespace notes
