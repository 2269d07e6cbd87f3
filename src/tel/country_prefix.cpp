#include "tel/country_prefix.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/program_dir.h"

namespace tel {

namespace {

constexpr size_t kMaxLine = 20;  // the rest of a longer line is skipped
constexpr size_t kMaxCode = 10;
constexpr size_t kMaxPrefix = 10;

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

// Looks the key up line by line; bytes may come in pieces of any size.
class PrefixSearch {
 public:
  explicit PrefixSearch(std::string_view countryCode) {
    key_ = std::string(countryCode.substr(0, kMaxCode)) + ' ';
    key_.resize(std::min(key_.size(), kMaxCode));
  }

  // Feeds bytes; false once a line matched (the rest need not be read).
  bool Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\n') {
        if (EndLine()) return false;
        continue;
      }
      if (line_.size() < kMaxLine) line_ += c;
    }
    return true;
  }

  std::string Finish() {
    if (result_.empty() && !line_.empty()) EndLine();
    return result_;
  }

 private:
  bool EndLine() {
    std::string_view line = Trim(line_);
    bool found = !line.empty() && line.front() != ';' && line.substr(0, key_.size()) == key_;
    if (found) {
      line.remove_prefix(key_.size());
      result_ = std::string(Trim(line)) + ' ';
      if (result_.size() > kMaxPrefix) result_.resize(kMaxPrefix);
    }
    line_.clear();
    return found;
  }

  std::string key_;
  std::string line_;
  std::string result_;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string LookupCountryPrefixIn(std::string_view fileBytes, std::string_view countryCode) {
  PrefixSearch search(countryCode);
  search.Feed(fileBytes);
  return search.Finish();
}

std::string LookupCountryPrefix(std::string_view countryCode) {
  std::string path = platform::ProgramDir() + "VORWAHL.PLK";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  PrefixSearch search(countryCode);
  char buffer[4096];
  for (;;) {
    size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n > 0 && !search.Feed(std::string_view(buffer, n))) break;
    if (n < sizeof buffer) {
      // An unreadable file gives no prefix, as a missing one does.
      if (std::ferror(file.get())) return {};
      break;
    }
  }
  return search.Finish();
}

}  // namespace tel
