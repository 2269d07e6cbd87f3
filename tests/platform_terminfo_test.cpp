// Our terminfo reader against the terminal library, on the system's database.
#include <curses.h>
#include <dirent.h>
#include <stdlib.h>
#include <term.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/terminfo.h"

namespace {

using platform::CompiledEntryHasRepeat;
using platform::CompiledTerminfoString;
using platform::TerminalHasRepeat;

constexpr int kRep = 121;

// "rep" as the terminal library reads it for term; nullopt when it cannot
// load the entry.
std::optional<std::optional<std::string>> LibraryRep(const std::string& term) {
  int error = 0;
  if (setupterm(term.c_str(), -1, &error) != OK) return std::nullopt;
  char* rep = tigetstr(const_cast<char*>("rep"));
  std::optional<std::string> out;
  if (rep != nullptr && rep != reinterpret_cast<char*>(-1)) out = std::string(rep);
  del_curterm(cur_term);
  return out;
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// Every entry of the database the library reads, our reading of "rep" the
// same; and a third of them asked through TerminalHasRepeat by name.
TEST(Terminfo, EveryEntryOfTheDatabaseReadsAsTheLibraryReadsIt) {
  int compared = 0, withRep = 0;
  for (const char* root : {"/usr/share/terminfo", "/lib/terminfo"}) {
    DIR* top = ::opendir(root);
    if (top == nullptr) continue;
    while (dirent* letter = ::readdir(top)) {
      if (letter->d_name[0] == '.') continue;
      const std::string sub = std::string(root) + "/" + letter->d_name;
      DIR* d = ::opendir(sub.c_str());
      if (d == nullptr) continue;
      while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name[0] == '.' || !platform::IsRegularFile(sub + "/" + name)) continue;
        const auto library = LibraryRep(name);
        if (!library) continue;
        // The library may have found the name elsewhere first; ours must read
        // this file as the library reads the file it found, when they agree
        // on which one that is.
        const std::string bytes = Read(sub + "/" + name);
        if (std::string(root) == "/usr/share/terminfo" && platform::IsRegularFile("/lib/terminfo/" +
                                                                                 std::string(1, name[0]) + "/" + name))
          continue;
        EXPECT_EQ(CompiledTerminfoString(bytes, kRep), *library) << sub << "/" << name;
        if (compared % 3 == 0) {
          const bool ecma = library->has_value() && platform::IsEcmaRepeat((*library)->c_str());
          EXPECT_EQ(TerminalHasRepeat(name), ecma) << name;
        }
        ++compared;
        withRep += library->has_value();
      }
      ::closedir(d);
    }
    ::closedir(top);
  }
  std::printf("%d entries compared, %d with rep\n", compared, withRep);
  EXPECT_GT(compared, 20);
  EXPECT_GT(withRep, 0);
  EXPECT_TRUE(TerminalHasRepeat("xterm-256color"));
  EXPECT_FALSE(TerminalHasRepeat("linux"));
  EXPECT_FALSE(TerminalHasRepeat("vt100"));
  EXPECT_FALSE(TerminalHasRepeat("no-such-terminal-type"));
  EXPECT_FALSE(TerminalHasRepeat(""));
}

TEST(Terminfo, OnlyTheEcmaFormCounts) {
  struct Case {
    const char* rep;
    bool ecma;
  };
  const Case cases[] = {{"%p1%c\x1b[%p2%{1}%-%db", true},
                        {nullptr, false},
                        {"%p1%c\x1b[%p2%db", false},  // a count off by one
                        {"%p1%c%?%p2%{1}%>%t%p2%{1}%-%c%;", false},
                        {"", false}};
  for (const Case& c : cases) EXPECT_EQ(platform::IsEcmaRepeat(c.rep), c.ecma) << (c.rep ? c.rep : "null");
}

// A scratch database: $TERMINFO first, letter and hexadecimal folders, and a
// name is never a path.
class TerminfoDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/pelk-terminfo-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    dir_ = dir;
    for (const char* path : {"/lib/terminfo/x/xterm-256color", "/usr/share/terminfo/x/xterm-256color"})
      if (xterm_.empty() && platform::IsRegularFile(path)) xterm_ = Read(path);
    ASSERT_TRUE(CompiledEntryHasRepeat(xterm_));
    const char* old = std::getenv("TERMINFO");
    oldTerminfo_ = old ? std::optional<std::string>(old) : std::nullopt;
  }
  void TearDown() override {
    if (oldTerminfo_) ::setenv("TERMINFO", oldTerminfo_->c_str(), 1);
    else ::unsetenv("TERMINFO");
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  void Put(const std::string& rel, const std::string& bytes) {
    const std::string path = dir_ + "/" + rel;
    std::string cmd = "mkdir -p '" + platform::DirectoryOf(path) + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, bytes));
  }
  // The entry with its "rep" cancelled (offset -2).
  std::string WithoutRep() const {
    std::string e = xterm_;
    const auto word = [&](size_t at) { return size_t(uint8_t(e[at]) | (uint8_t(e[at + 1]) << 8)); };
    size_t at = 12 + word(2) + word(4);
    at += at % 2;
    at += word(6) * (word(0) == 01036 ? 4 : 2);
    e[at + kRep * 2] = char(0xFE);
    e[at + kRep * 2 + 1] = char(0xFF);
    return e;
  }
  std::string dir_, xterm_;
  std::optional<std::string> oldTerminfo_;
};

TEST_F(TerminfoDirs, TheFirstEntryFoundIsTheTerminals) {
  ASSERT_FALSE(CompiledEntryHasRepeat(WithoutRep()));
  ::setenv("TERMINFO", dir_.c_str(), 1);
  Put("x/xterm-256color", WithoutRep());
  EXPECT_FALSE(TerminalHasRepeat("xterm-256color")) << "$TERMINFO comes before the system's database";
  Put("m/mine", xterm_);
  Put("6d/mine2", xterm_);  // the hexadecimal folder of 'm'
  EXPECT_TRUE(TerminalHasRepeat("mine"));
  EXPECT_TRUE(TerminalHasRepeat("mine2"));
  Put("x/broken", xterm_.substr(0, 40));
  EXPECT_FALSE(TerminalHasRepeat("broken"));
  for (const char* name : {"../x/xterm-256color", "x/xterm-256color", ".", ".."})
    EXPECT_FALSE(TerminalHasRepeat(name)) << name;
}

// Broken entries: nothing, never a read outside the bytes.
TEST_F(TerminfoDirs, BrokenEntriesGiveNothing) {
  const auto set = [](std::string e, size_t at, int value) {
    e[at] = char(value & 0xFF);
    e[at + 1] = char((value >> 8) & 0xFF);
    return e;
  };
  const std::string table[] = {
      "",
      xterm_.substr(0, 11),
      set(xterm_, 0, 0x1234),               // not a terminfo entry
      set(xterm_, 8, 0x8000),               // a negative string count
      set(xterm_, 10, 0x7FFF),              // a table longer than the file
      set(xterm_, 2, 0x7FFF),               // names longer than the file
      set(xterm_, 8, kRep),                 // rep beyond the strings there are
  };
  for (const std::string& e : table) EXPECT_EQ(CompiledTerminfoString(e, kRep), std::nullopt) << e.size();
  // Cut anywhere: either nothing or what the whole entry says.
  const auto whole = CompiledTerminfoString(xterm_, kRep);
  ASSERT_TRUE(whole);
  for (size_t n = 0; n < xterm_.size(); ++n) {
    const auto part = CompiledTerminfoString(std::string_view(xterm_).substr(0, n), kRep);
    if (part) {
      ASSERT_EQ(*part, *whole) << n;
    }
  }
  EXPECT_EQ(CompiledTerminfoString(xterm_, -1), std::nullopt);
}

}  // namespace
