// Shared by the tests of the foreign formats: a scratch directory, lists of
// addresses, and running the programs that read the exported files (dbfread,
// dbview, MariaDB, pdflatex, Python's csv). A missing program skips the test only
// for a user who cannot install it; the test command runs as root and
// installs them (./dev), so there a missing program is a failure.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "export_records.h"
#include "platform/cp850.h"
#include "store/address_list.h"

namespace consumertest {

using exporttest::Fields;

// A list on the heap (its slot array is large): header in slot 0, the
// addresses in the order given.
inline std::unique_ptr<store::AddressList> MakeList(const std::vector<Fields>& addresses) {
  auto list = std::make_unique<store::AddressList>();
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  for (const Fields& f : addresses) {
    ++list->AddressCount;
    list->Slots[size_t(list->AddressCount)] = std::make_unique<store::AddressRecord>(exporttest::Record(f));
    if (f.own && list->OwnAddressIndex == 0) list->OwnAddressIndex = list->AddressCount;
  }
  list->CurrentIndex = list->AddressCount > 0 ? 1 : 0;
  return list;
}

// Code page 850 bytes of a UTF-8 text written in the test.
inline std::string Cp(const std::string& utf8) { return platform::Cp850FromUtf8(utf8); }

class ScratchDir {
 public:
  explicit ScratchDir(const char* tag) {
    std::string templ = std::string("/tmp/pelk-") + tag + "-XXXXXX";
    if (::mkdtemp(templ.data())) path_ = templ + "/";
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct RunResult {
  int status = -1;     // exit code, or -1 when it did not exit normally
  std::string output;  // standard output and standard error
};

// Runs a shell command line, capturing both output streams.
inline RunResult Run(const std::string& command) {
  RunResult r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline bool Found(const std::string& testCommand) { return Run(testCommand).status == 0; }

// Debian's own Python: python3-dbfread is installed for it, whatever other
// python3 comes first in PATH.
inline constexpr const char* kPython = "/usr/bin/python3";

inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace consumertest

// Skips the test when the consumer is missing and this user could not have
// installed it; fails when the test command (root) should have.
#define PELK_REQUIRE_CONSUMER(available, package)                                                      \
  do {                                                                                                 \
    if (!(available)) {                                                                                \
      if (::geteuid() != 0) GTEST_SKIP() << package << " is not installed (./dev test installs it)";   \
      FAIL() << package << " is missing although the test command installs it as root";              \
    }                                                                                                  \
  } while (0)
