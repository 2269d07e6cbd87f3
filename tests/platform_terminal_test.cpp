// TerminalConsole on a pseudo terminal (input, modes) with its output in a
// pipe, so every byte it sends can be checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <random>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "platform/signals.h"
#include "platform/terminal_console.h"
#include "platform/terminfo.h"

using namespace platform::literals;

namespace platform {
namespace {

class Pty {
 public:
  Pty(int cols = 80, int rows = 25) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    Resize(cols, rows);
    int p[2];
    EXPECT_EQ(::pipe2(p, O_CLOEXEC), 0);
    outRead_ = p[0];
    outWrite_ = p[1];
    ::fcntl(outRead_, F_SETFL, O_NONBLOCK);
    ::fcntl(outWrite_, F_SETPIPE_SZ, 1 << 20);
  }
  ~Pty() {
    for (int fd : {master_, slave_, outRead_, outWrite_})
      if (fd >= 0) ::close(fd);
  }
  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = uint16_t(cols);
    ws.ws_row = uint16_t(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // REP off unless asked for: most tests count the bytes of runs.
  TerminalOptions Options(bool alternate = true, TerminalOptions::Repeat repeat = TerminalOptions::Repeat::kOff) const {
    TerminalOptions o;
    o.alternateScreen = alternate;
    o.repeat = repeat;
    o.inFd = slave_;
    o.outFd = outWrite_;
    o.escapeTimeoutMs = 20;
    return o;
  }
  // Everything the console sent since the last call.
  std::string Output() {
    std::string out;
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(outRead_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, size_t(n));
    }
    return out;
  }
  void Type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  termios Modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1, slave_ = -1, outRead_ = -1, outWrite_ = -1;
};

constexpr std::string_view kSyncOn = "\x1b[?2026h";
constexpr std::string_view kSyncOff = "\x1b[?2026l";

std::string Framed(std::string_view body) { return std::string(kSyncOn) + std::string(body) + std::string(kSyncOff); }

std::string Visible(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1B) out += "\\e";
    else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\x%02X", c); out += b; }
    else out += char(c);
  }
  return out;
}

// A small terminal after the manner of xterm and tmux: enough of the
// sequences the console sends to tell what the screen shows, and whether
// anything scrolled it. Autowrap and line feeds behave as on the real ones.
struct MiniTerm {
  int w, h;
  std::vector<std::string> cells;  // UTF-8 of each cell
  std::vector<std::string> pens;   // colours of each cell: "fg;bg" and ";5" for blink
  int fg = 39, bg = 49;
  bool blink = false;
  int cx = 0, cy = 0;
  bool pendingWrap = false, autowrap = true;
  int scrolls = 0;
  std::string esc;  // an escape sequence being collected
  std::string utf8;
  int utf8Left = 0;
  std::string last;  // the glyph printed last, for REP

  MiniTerm(int cols, int rows)
      : w(cols), h(rows), cells(size_t(cols * rows), " "), pens(size_t(cols * rows), "39;49") {}
  std::string Pen() const { return std::to_string(fg) + ";" + std::to_string(bg) + (blink ? ";5" : ""); }
  std::string& At(int x, int y) { return cells[size_t(y * w + x)]; }
  void LineFeed() {
    if (cy < h - 1) { ++cy; return; }
    ++scrolls;
    cells.erase(cells.begin(), cells.begin() + w);
    cells.resize(size_t(w * h), " ");
    pens.erase(pens.begin(), pens.begin() + w);
    pens.resize(size_t(w * h), Pen());
  }
  void Print(const std::string& glyph) {
    if (pendingWrap && autowrap) { cx = 0; LineFeed(); }
    pendingWrap = false;
    last = glyph;
    At(cx, cy) = glyph;
    pens[size_t(cy * w + cx)] = Pen();
    if (cx < w - 1) ++cx;
    else pendingWrap = true;  // the next character wraps, if autowrap is on
  }
  void Csi(const std::string& s) {
    char final = s.back();
    std::string body = s.substr(0, s.size() - 1);
    bool priv = !body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '<' || body[0] == '=');
    std::string params = priv ? body.substr(1) : body;
    std::vector<int> p;
    int cur = -1;
    for (char c : params) {
      if (c >= '0' && c <= '9') cur = (cur < 0 ? 0 : cur * 10) + (c - '0');
      else if (c == ';') { p.push_back(cur); cur = -1; }
    }
    p.push_back(cur);
    auto arg = [&](size_t i, int def) { return i < p.size() && p[i] > 0 ? p[i] : def; };
    if (priv) {
      if (body[0] == '?' && p[0] == 7 && (final == 'h' || final == 'l')) autowrap = final == 'h';
      if (body[0] == '?' && p[0] == 1049) std::fill(cells.begin(), cells.end(), " ");
      return;
    }
    if (final == 'b') {  // REP: the last glyph again, wrapping as printed ones do
      if (!last.empty())
        for (int n = arg(0, 1); n > 0; --n) Print(last);
      return;
    }
    pendingWrap = false;
    switch (final) {
      case 'H': cy = std::min(arg(0, 1), h) - 1; cx = std::min(arg(1, 1), w) - 1; break;
      case 'C': cx = std::min(cx + arg(0, 1), w - 1); break;
      case 'B': cy = std::min(cy + arg(0, 1), h - 1); break;
      case 'J':
        if (p[0] == 2) {
          std::fill(cells.begin(), cells.end(), " ");
          std::fill(pens.begin(), pens.end(), Pen());
        }
        break;
      case 'm':
        for (int v : p) {
          if (v <= 0) { fg = 39; bg = 49; blink = false; }
          else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97) || v == 39) fg = v;
          else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107) || v == 49) bg = v;
          else if (v == 5) blink = true;
          else if (v == 25) blink = false;
        }
        break;
      default: break;  // colours, cursor shape: no place on the screen
    }
  }
  void Feed(std::string_view bytes) {
    for (char ch : bytes) {
      unsigned char b = static_cast<unsigned char>(ch);
      if (!esc.empty()) {
        esc += ch;
        if (esc.size() == 2 && b != '[') esc.clear();  // ESC x: not used by the console
        else if (esc.size() > 2 && b >= 0x40 && b <= 0x7E) { Csi(esc.substr(2)); esc.clear(); }
        continue;
      }
      if (utf8Left > 0) {
        utf8 += ch;
        if (--utf8Left == 0) Print(utf8);
        continue;
      }
      if (b == 0x1B) esc = "\x1b";
      else if (b == '\r') { cx = 0; pendingWrap = false; }
      else if (b == '\n') { LineFeed(); pendingWrap = false; }
      else if (b < 0x20) {}  // BEL
      else if (b < 0x80) Print(std::string(1, ch));
      else { utf8 = std::string(1, ch); utf8Left = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1; }
    }
  }
  // Cells of the screen that differ from the console's grid (characters,
  // and with colours set their colours too: bright backgrounds for bit 7).
  std::string DiffTo(const Console& con, bool colours = false) {
    std::string diff;
    for (int y = 0; y < std::min(h, con.Rows()); ++y)
      for (int x = 0; x < std::min(w, con.Cols()); ++x) {
        std::string want;
        AppendUtf8(want, GlyphOf(con.GetCell(x + 1, y + 1).ch));
        Cell c = con.GetCell(x + 1, y + 1);
        auto ansi = [](int v) { return (v & 2) | ((v & 1) << 2) | ((v & 4) >> 2); };
        int wantFg = (c.attr & 8 ? 90 : 30) + ansi(c.attr & 7);
        int wantBg = (c.attr & 0x80 ? 100 : 40) + ansi((c.attr >> 4) & 7);
        std::string wantPen = std::to_string(wantFg) + ";" + std::to_string(wantBg);
        if (At(x, y) != want || (colours && pens[size_t(y * w + x)] != wantPen)) {
          diff += "(" + std::to_string(x + 1) + "," + std::to_string(y + 1) + ") ";
          if (diff.size() > 200) return diff;
        }
      }
    return diff;
  }
};

TEST(TerminalConsole, StartsRawWithItsModesAndRestoresEverything) {
  Pty pty;
  termios before = pty.Modes();
  {
    TerminalConsole con(pty.Options());
    EXPECT_EQ(con.Cols(), 80);
    EXPECT_EQ(con.Rows(), 25);
    EXPECT_EQ(Visible(pty.Output()), Visible("\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?2004h\x1b[>4;2m\x1b[>1u\x1b[?2026$p\x1b[c"));
    termios raw = pty.Modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    con.Restore();
    EXPECT_EQ(Visible(pty.Output()),
              Visible("\x1b[?2026l\x1b[<u\x1b[>4;0m\x1b[?2004l\x1b[0 q\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l"));
    termios after = pty.Modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    con.Restore();  // a second time: nothing more
    con.Flush();
    con.Beep();
  }
  EXPECT_EQ(pty.Output(), "");
}

TEST(TerminalConsole, NormalScreenKeepsScrollbackAndLeavesTheTable) {
  Pty pty(80, 25);
  TerminalConsole con(pty.Options(false));
  std::string start = pty.Output();
  EXPECT_EQ(start.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(start.find("\x1b[3J"), std::string::npos);
  // What the terminal showed is scrolled up into its scroll-back.
  EXPECT_EQ(start.rfind("\x1b[25;1H" + std::string(25, '\n') + "\x1b[H", 0), 0u) << Visible(start);
  con.WriteText(1, 1, "255", 0x07);
  con.Flush();
  std::string first = pty.Output();
  EXPECT_EQ(first.find("\x1b[2J"), std::string::npos) << "the first paint must not clear the screen";
  con.SetCursorPos(1, 24);
  con.Restore();
  std::string end = pty.Output();
  EXPECT_EQ(end.rfind("\x1b[24;1H", 0), 0u) << Visible(end);
  EXPECT_EQ(end.find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(end.find("2J"), std::string::npos);
}

TEST(TerminalConsole, ColoursGlyphsAndBrightBackground) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.Flush();
  pty.Output();

  struct Step {
    int x;
    std::string text;
    uint8_t attr;
    std::string expect;
  };
  // Each step writes at row 3 and flushes; the cursor stays hidden.
  const Step steps[] = {
      {1, "A", 0x1E, "\x1b[3H\x1b[93;44mA"},                  // yellow on blue
      {2, "B", 0x07, "\x1b[0;37;40mB"},                       // leaving a bright colour resets
      {3, "C", 0x04, "\x1b[31mC"},                            // red: only the foreground changes
      {4, "D", 0x24, "\x1b[42mD"},                            // green background
      {5, "E", 0xC7, "\x1b[37;101mE"},                        // bit 7: bright red background
      {6, "F", 0x5D, "\x1b[95;45mF"},                         // light magenta on magenta
      {7, "G", 0x63, "\x1b[0;36;43mG"},                       // cyan on brown
      {10, "x", 0x63, "\x1b[2Cx"},                            // a gap: cursor forward
      {12, std::string("\x01\x84\x00\x7f\xc9\x15", 6), 0x63, "\x1b[C\xe2\x98\xba\xc3\xa4 \xe2\x8c\x82\xe2\x95\x94\xc2\xa7"},
      {1, "\x07\x08\x0d\x1b", 0x63, "\r\xe2\x80\xa2\xe2\x97\x98\xe2\x99\xaa\xe2\x86\x90"},
  };
  for (const Step& s : steps) {
    con.WriteText(s.x, 3, s.text, s.attr);
    con.Flush();
    EXPECT_EQ(Visible(pty.Output()), Visible(Framed(s.expect))) << "step at " << s.x;
  }
  // Space toggles blink mode: everything is sent again, bit 7 blinks on the normal background.
  con.SetBrightBackground(false);
  con.Flush();
  std::string all = pty.Output();
  EXPECT_NE(all.find("\x1b[37;41;5mE"), std::string::npos) << Visible(all.substr(0, 300));
  con.SetBrightBackground(true);
  con.WriteText(1, 5, "Z", 0xF0);
  con.Flush();
  all = pty.Output();
  EXPECT_NE(all.find("\x1b[30;107mZ"), std::string::npos) << Visible(all.substr(0, 300));
}

TEST(TerminalConsole, FlushSendsOnlyChangesInOneWrite) {
  Pty pty;
  TerminalConsole con(pty.Options());
  pty.Output();
  con.Clear(0x17);
  con.Flush();
  std::string full = pty.Output();
  EXPECT_EQ(full.rfind(kSyncOn, 0), 0u);
  EXPECT_EQ(full.substr(full.size() - kSyncOff.size()), kSyncOff);

  uint64_t writes = con.Writes();
  con.Flush();
  EXPECT_EQ(pty.Output(), "") << "nothing changed, nothing sent";
  EXPECT_EQ(con.Writes(), writes);

  // A cell changed and changed back before the flush is not sent.
  con.WriteText(5, 5, "X", 0x17);
  con.WriteText(5, 5, " ", 0x17);
  con.Flush();
  EXPECT_EQ(pty.Output(), "");

  con.WriteText(10, 7, "ab", 0x17);
  con.WriteText(70, 20, "c", 0x17);
  con.Flush();
  EXPECT_EQ(con.Writes(), writes + 1);
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[7;10Hab\x1b[20;70Hc")));

  // Thread-safe: a clock thread writes and flushes while keys are polled.
  std::atomic<bool> stop{false};
  std::thread clock([&] {
    for (int i = 0; i < 300 && !stop; ++i) {
      con.WriteText(70, 1, std::to_string(i % 10), 0x1F);
      con.Flush();
    }
  });
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(con.KeyPressed());
  stop = true;
  clock.join();
  std::string out = pty.Output();
  EXPECT_EQ(out.find("\x1b[?2026h\x1b[?2026h"), std::string::npos) << "flushes must not interleave";
}

// A screen like the main screen: a frame, a title bar, labels and values.
void DrawTypicalScreen(Console& con) {
  con.Clear(0x17);
  con.WriteText(1, 1, std::string(80, ' '), 0x70);
  con.WriteText(3, 1, "Pelk 1.80  Adressverwaltung"_cp, 0x70);
  con.WriteText(62, 1, "Do 06.12.2001 09:05"_cp, 0x70);
  std::string top = std::string("╔"_cp) ;
  for (int i = 0; i < 76; ++i) top += std::string("═"_cp);
  top += std::string("╗"_cp);
  con.WriteText(2, 2, top, 0x1B);
  const char* labels[] = {"Name", "Vorname", "Straße", "PLZ/Ort", "Telefon 1", "Telefon 2", "Fax", "Geboren",
                          "eMail", "Gruppen"};
  for (int y = 3; y <= 22; ++y) {
    con.WriteText(2, y, "║"_cp, 0x1B);
    con.WriteText(79, y, "║"_cp, 0x1B);
    if (y % 2 == 1 && (y - 3) / 2 < 10) {
      std::string label = Cp850FromUtf8(labels[(y - 3) / 2]);
      con.WriteText(5, y, label, 0x1E);
      con.WriteText(18, y, "Müller-Lüdenscheidt, Beispielstraße 17"_cp, 0x1F);
    }
  }
  std::string bottom = std::string("╚"_cp);
  for (int i = 0; i < 76; ++i) bottom += std::string("═"_cp);
  bottom += std::string("╝"_cp);
  con.WriteText(2, 23, bottom, 0x1B);
  con.WriteText(1, 25, std::string(80, ' '), 0x30);
  con.WriteText(2, 25, "F1 Hilfe  F2 Neu  F3 Ändern  F4 Memo  F5 Suchen  F10 Ende"_cp, 0x30);
  con.WriteText(2, 25, "F1", 0x3E);
  con.WriteText(12, 25, "F2", 0x3E);
}

TEST(TerminalConsole, MeasuredBytesForFullRedrawAndOneRecolouredLine) {
  Pty pty;
  TerminalConsole con(pty.Options());
  DrawTypicalScreen(con);
  con.Flush();
  pty.Output();

  con.Invalidate();
  uint64_t before = con.BytesWritten();
  con.Flush();
  uint64_t fullRedraw = con.BytesWritten() - before;
  EXPECT_EQ(pty.Output().size(), fullRedraw);

  // The highlight bar moves: one 60-cell line of text gets a new colour.
  con.WriteText(10, 12, "  Müller, Hans          Hauptstraße 5        12345 Berlin  "_cp, 0x1F);
  con.Flush();
  pty.Output();
  before = con.BytesWritten();
  con.WriteAttrs(10, 12, 60, 0x70);
  con.Flush();
  uint64_t recolour = con.BytesWritten() - before;
  std::string line = pty.Output();
  EXPECT_EQ(line.size(), recolour);
  EXPECT_LT(recolour, 200u) << Visible(line);
  std::printf("TerminalConsole bytes: full 80x25 redraw %llu, recolouring one 60-cell line %llu\n",
              static_cast<unsigned long long>(fullRedraw), static_cast<unsigned long long>(recolour));
  RecordProperty("full_redraw_bytes", int(fullRedraw));
  RecordProperty("recolour_line_bytes", int(recolour));
}

// No output of the renderer may scroll the terminal: no line feeds, no
// character that wraps at the last column, not even when the terminal is
// smaller than the console believes (a resize not yet signalled).
TEST(TerminalConsole, DrawingNeverScrollsTheTerminal) {
  Pty pty(80, 25);
  TerminalConsole con(pty.Options());
  MiniTerm term(80, 25);
  // The same output on a terminal that has become narrower meanwhile, the
  // console not having heard of it yet: rows of 80 cells on 70 columns.
  MiniTerm narrow(70, 25);
  std::string start = pty.Output();
  term.Feed(start);
  narrow.Feed(start);
  auto show = [&] {
    con.Flush();
    std::string out = pty.Output();
    EXPECT_EQ(out.find('\n'), std::string::npos) << Visible(out.substr(0, 300));
    term.Feed(out);
    narrow.Feed(out);
  };
  DrawTypicalScreen(con);
  show();
  EXPECT_EQ(term.DiffTo(con), "");
  // Changes that end short of the last column and go on at column 1 of the
  // next row: rows 24 and 25, the key bar.
  for (int round = 0; round < 3; ++round) {
    con.WriteText(70, 23, "abc", 0x1E);
    con.WriteText(1, 24, "Zeile 24", 0x30);
    con.WriteText(75, 24, "xy", 0x30);
    con.WriteText(1, 25, "Zeile 25", 0x30);
    con.WriteText(80, 25, round % 2 ? "!" : "?", 0x3E);  // the bottom-right cell
    show();
    con.WriteText(1, 1, std::to_string(round), 0x70);  // the clock after the corner
    show();
  }
  // The cursor in the bottom-right cell, then a row written from column 1.
  con.SetCursorPos(80, 25);
  con.SetCursorVisible(true);
  show();
  con.WriteText(1, 25, "F1", 0x3E);
  show();
  EXPECT_EQ(term.DiffTo(con), "");
  EXPECT_EQ(term.scrolls, 0);

  for (int y = 20; y <= 25; ++y) con.WriteText(1, y, std::string(80, char('a' + y - 20)), 0x17);
  show();
  EXPECT_EQ(term.DiffTo(con), "");
  EXPECT_EQ(narrow.scrolls, 0);
  EXPECT_EQ(narrow.At(0, 24), "f");
  EXPECT_EQ(narrow.At(69, 24), "f");
  EXPECT_EQ(narrow.At(0, 19), "a");
}

// Many small flushes of random changes, as the screens and the clock make
// them: after each one the terminal shows exactly the grid.
TEST(TerminalConsole, TerminalAlwaysShowsTheGrid) {
  Pty pty(80, 25);
  TerminalConsole con(pty.Options());
  MiniTerm term(80, 25);
  term.Feed(pty.Output());
  std::mt19937 rng(4711);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 400; ++round) {
    for (int n = pick(1, 6); n > 0; --n) {
      std::string text(size_t(pick(1, 90)), ' ');
      for (char& c : text) c = char(pick(0, 3) == 0 ? pick(0, 255) : pick('a', 'z'));
      con.WriteText(pick(1, 80), pick(1, 25), text, uint8_t(pick(0, 255)));
    }
    if (pick(0, 9) == 0) con.WriteAttrs(pick(1, 80), pick(1, 25), pick(1, 80), uint8_t(pick(0, 255)));
    con.SetCursorPos(pick(1, 80), pick(1, 25));
    con.SetCursorVisible(pick(0, 1) == 1);
    con.Flush();
    std::string out = pty.Output();
    ASSERT_EQ(out.find('\n'), std::string::npos) << "round " << round;
    term.Feed(out);
    ASSERT_EQ(term.DiffTo(con, true), "") << "round " << round;
  }
  // A clock thread flushes row 1 meanwhile: the flushes of both threads
  // still add up to the grid.
  std::thread clock([&] {
    for (int i = 0; i < 200; ++i) {
      con.WriteText(62, 1, "Do 06.12.2001 09:05:" + std::to_string(10 + i % 50), uint8_t(0x1F + i % 2));
      con.Flush();
    }
  });
  for (int round = 0; round < 200; ++round) {
    con.WriteText(pick(1, 80), pick(2, 25), std::string(size_t(pick(1, 80)), char(pick('a', 'z'))),
                  uint8_t(pick(0, 255)));
    con.SetCursorPos(pick(1, 80), pick(1, 25));
    con.SetCursorVisible(pick(0, 1) == 1);
    con.Flush();
  }
  clock.join();
  con.Flush();
  std::string out = pty.Output();
  EXPECT_EQ(out.find('\n'), std::string::npos);
  term.Feed(out);
  EXPECT_EQ(term.DiffTo(con, true), "");
  EXPECT_EQ(term.scrolls, 0);
}

// A flush the terminal did not take whole (output gone meanwhile) leaves the
// picture unsure: the next flush clears and sends everything.
TEST(TerminalConsole, FailedWriteRepaintsEverythingNextTime) {
  Pty pty(80, 25);
  auto oldPipe = ::signal(SIGPIPE, SIG_IGN);
  int gone[2], fresh[2];
  ASSERT_EQ(::pipe2(gone, O_CLOEXEC), 0);
  ::close(gone[0]);  // nobody reads: every write fails
  TerminalOptions o = pty.Options();
  o.outFd = gone[1];
  {
    TerminalConsole con(o);
    DrawTypicalScreen(con);
    con.Flush();
    // The terminal is back on the same descriptor.
    ASSERT_EQ(::pipe2(fresh, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(::dup2(fresh[1], gone[1]), gone[1]);
    con.WriteText(1, 1, "Q", 0x70);
    con.Flush();
    char buf[65536];
    ssize_t n = ::read(fresh[0], buf, sizeof buf);
    ASSERT_GT(n, 0);
    std::string out(buf, size_t(n));
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << Visible(out.substr(0, 200));
    EXPECT_NE(out.find("Adressverwaltung"), std::string::npos) << "everything sent again";
  }
  for (int fd : {gone[1], fresh[0], fresh[1]}) ::close(fd);
  ::signal(SIGPIPE, oldPipe);
}

TEST(TerminalConsole, CursorShapeAndVisibility) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.Flush();
  pty.Output();
  con.SetCursorPos(10, 5);
  con.SetCursorShape(CursorShape::Underline);
  con.SetCursorVisible(true);
  con.Flush();
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[4 q\x1b[5;10H\x1b[?25h")));
  con.SetCursorShape(CursorShape::Block);
  con.Flush();
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[2 q")));
  // Drawing elsewhere hides the cursor meanwhile and puts it back.
  con.WriteText(1, 1, "a", 0x07);
  con.Flush();
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[?25l\x1b[Ha\x1b[5;10H\x1b[?25h")));
  con.SetCursorVisible(false);
  con.Flush();
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[?25l")));
}

// A terminal that answers the device attributes but not the mode query does
// not know synchronized update: its frames come without the markers. One that
// says it knows the mode keeps them.
TEST(TerminalConsole, SyncMarkersOnlyForTerminalsThatKnowThem) {
  for (const bool knows : {false, true}) {
    Pty pty;
    TerminalConsole con(pty.Options());
    con.Flush();
    pty.Output();
    pty.Type(knows ? "\x1b[?2026;2$y\x1b[?62c" : "\x1b[?1;2c");
    for (int i = 0; i < 200 && !con.KeyPressed(); ++i) {
    }
    EXPECT_FALSE(con.KeyPressed()) << "the answers are no keys";
    con.WriteText(1, 1, "a", 0x07);
    con.Flush();
    const std::string out = pty.Output();
    EXPECT_EQ(Visible(out), Visible(knows ? Framed("\x1b[Ha") : std::string("\x1b[Ha"))) << knows;
  }
}

TEST(TerminalConsole, GridIsAtLeast80x25AndResizeRepaintsClipped) {
  {
    Pty small(60, 20);
    TerminalConsole con(small.Options());
    EXPECT_EQ(con.Cols(), 80);
    EXPECT_EQ(con.Rows(), 25);
    EXPECT_EQ(con.TerminalCols(), 60);
  }
  Pty pty(100, 30);
  TerminalConsole con(pty.Options());
  EXPECT_EQ(con.Cols(), 100);
  EXPECT_EQ(con.Rows(), 30);
  con.Clear(0x07, '.');
  con.WriteText(40, 10, "P", 0x07);
  con.WriteText(41, 1, "Q", 0x07);
  con.WriteText(1, 11, "R", 0x07);
  con.Flush();
  pty.Output();

  pty.Resize(40, 10);
  ::kill(::getpid(), SIGWINCH);
  con.Flush();
  std::string out = pty.Output();
  EXPECT_EQ(con.TerminalCols(), 40);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find('P'), std::string::npos);
  EXPECT_EQ(out.find('Q'), std::string::npos) << "column 41 is outside the terminal";
  EXPECT_EQ(out.find('R'), std::string::npos) << "row 11 is outside the terminal";
  EXPECT_EQ(std::count(out.begin(), out.end(), '.'), 40 * 10 - 1);
}

TEST(TerminalConsole, KeysThroughThePty) {
  Pty pty;
  TerminalConsole con(pty.Options());
  EXPECT_FALSE(con.KeyPressed());
  pty.Type("a\x1b[1;5D\xc3\xbc");
  EXPECT_EQ(con.ReadKey(), 'a');
  EXPECT_FALSE(con.CtrlHeld());
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_EQ(con.ReadKey(), keys::kExtended);
  EXPECT_TRUE(con.CtrlHeld());
  EXPECT_EQ(con.ReadKey(), keys::kCtrlLeft);
  EXPECT_EQ(con.ReadKey(), 0x81);  // ü
  // A lone ESC comes after the escape time.
  pty.Type("\x1b");
  EXPECT_EQ(con.ReadKey(), keys::kEsc);
  // Alt-x as ESC prefix; Ctrl-C is a key.
  pty.Type("\x1bx\x03");
  EXPECT_EQ(con.ReadKey(), keys::kExtended);
  EXPECT_EQ(con.ReadKey(), keys::kAltX);
  EXPECT_TRUE(con.AltHeld());
  EXPECT_EQ(con.ReadKey(), keys::CtrlKey('C'));
  EXPECT_TRUE(con.CtrlHeld());
  EXPECT_FALSE(con.AltHeld());
}

TEST(TerminalConsole, ReadKeyFlushesFirst) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.Flush();
  pty.Output();
  con.WriteText(1, 2, "k", 0x07);
  pty.Type("q");
  EXPECT_EQ(con.ReadKey(), 'q');
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[2Hk")));
}

TEST(TerminalConsole, SuspendAndResumeRepaintEverything) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.WriteText(1, 1, "x", 0x07);
  con.Flush();
  pty.Output();
  con.Suspend();
  EXPECT_NE(pty.Output().find("\x1b[?1049l"), std::string::npos);
  EXPECT_NE(pty.Modes().c_lflag & ICANON, 0u);
  con.WriteText(2, 1, "y", 0x07);
  con.Flush();  // while suspended nothing is drawn
  EXPECT_EQ(pty.Output(), "");
  con.Resume();
  std::string out = pty.Output();
  EXPECT_EQ(out.rfind("\x1b[?1049h", 0), 0u);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("xy"), std::string::npos);
  EXPECT_EQ(pty.Modes().c_lflag & ICANON, 0u);
}

TEST(TerminalConsole, ResizeWakesAWaitingReadKey) {
  Pty pty(80, 25);
  TerminalConsole con(pty.Options());
  con.Clear(0x07, '.');
  con.Flush();
  pty.Output();
  std::string repaint;
  std::thread other([&] {
    pty.Resize(70, 20);
    ::kill(::getpid(), SIGWINCH);
    // The repaint comes while ReadKey still waits for a key.
    for (int i = 0; i < 400 && repaint.find(kSyncOff) == std::string::npos; ++i) {
      ::usleep(5000);
      repaint += pty.Output();
    }
    pty.Type("z");
  });
  EXPECT_EQ(con.ReadKey(), 'z');
  other.join();
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(std::count(repaint.begin(), repaint.end(), '.'), 70 * 20);
  EXPECT_EQ(con.TerminalCols(), 70);
  EXPECT_EQ(con.TerminalRows(), 20);
}

TEST(TerminalConsole, NothingIsDrawnAfterTheSignalPathRestored) {
  Pty pty;
  {
    TerminalConsole con(pty.Options());
    con.Flush();
    pty.Output();
    RestoreTerminalNow();  // what a signal handler does
    EXPECT_TRUE(TerminalRestored());
    EXPECT_EQ(Visible(pty.Output()), Visible("\x1b[?2026l\x1b[<u\x1b[>4;0m\x1b[?2004l\x1b[0 q\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l"));
    EXPECT_NE(pty.Modes().c_lflag & ECHO, 0u);
    con.WriteText(1, 1, "late", 0x07);
    con.Flush();
    con.Beep();
    con.Restore();
    EXPECT_EQ(pty.Output(), "");
  }
  // A console opened afterwards draws again.
  TerminalConsole again(pty.Options());
  EXPECT_FALSE(TerminalRestored());
  again.WriteText(1, 1, "new", 0x07);
  again.Flush();
  EXPECT_NE(pty.Output().find("new"), std::string::npos);
}

TEST(TerminalConsole, BeepToneAndSleepOnTheFakeClock) {
  Pty pty;
  SetClock(std::make_unique<FakeClock>());
  auto owned = std::make_unique<TerminalConsole>(pty.Options());
  TerminalConsole& con = *owned;
  SetConsole(std::move(owned));
  con.Flush();
  pty.Output();

  con.Beep();
  EXPECT_EQ(pty.Output(), "\a");
  // Not a virtual console: the tone is silence of its length.
  int64_t t0 = NowMs();
  con.Tone(440, 250);
  EXPECT_EQ(NowMs() - t0, 250);
  // A sleep of the main thread shows what was drawn before it.
  con.WriteText(1, 1, "w", 0x07);
  SleepMs(10);
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[Hw")));
  SetConsole(nullptr);
  SetClock(nullptr);
  EXPECT_NE(pty.Output().find("\x1b[?1049l"), std::string::npos) << "the console restores the terminal when it goes";
}

long Switches(const rusage& r) { return r.ru_nvcsw + r.ru_nivcsw; }
int64_t CpuMs(const rusage& r) {
  return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
}

TEST(TerminalConsole, WaitForKeySleepsInPollUntilTheDeadline) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.Flush();
  pty.Output();
  TakeKeyWaitWakeUps();  // resizes of earlier tests
  con.WriteText(1, 2, "k", 0x07);
  rusage before{}, after{};
  ::getrusage(RUSAGE_THREAD, &before);
  const int64_t t0 = NowMs();
  EXPECT_FALSE(con.WaitForKey(t0 + 300));
  const int64_t waited = NowMs() - t0;
  ::getrusage(RUSAGE_THREAD, &after);
  EXPECT_GE(waited, 300);
  EXPECT_LT(waited, 3000);
  // One sleep, not a poll every few milliseconds.
  EXPECT_LE(Switches(after) - Switches(before), 10);
  EXPECT_LE(CpuMs(after) - CpuMs(before), 50);
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[2Hk"))) << "what was drawn shows while it waits";
  // A deadline that has passed returns at once.
  EXPECT_FALSE(con.WaitForKey(NowMs() - 1));
}

TEST(TerminalConsole, WaitForKeyEndsOnInputWakeUpAndResize) {
  Pty pty(80, 25);
  TerminalConsole con(pty.Options());
  con.Clear(0x07, '.');
  con.Flush();
  pty.Output();
  TakeKeyWaitWakeUps();

  std::thread typist([&] { pty.Type("x"); });
  EXPECT_TRUE(con.WaitForKey(kNoDeadline));
  typist.join();
  EXPECT_EQ(con.ReadKey(), 'x');

  // A wake-up from another thread (a backup notice is due): no key.
  std::thread waker([] { WakeKeyWait(); });
  EXPECT_FALSE(con.WaitForKey(kNoDeadline));
  waker.join();
  EXPECT_FALSE(con.KeyPressed());

  // A lone ESC is a key once the escape time is over, long before the deadline.
  pty.Type("\x1b");
  const int64_t t0 = NowMs();
  EXPECT_TRUE(con.WaitForKey(t0 + 10000));
  EXPECT_LT(NowMs() - t0, 5000);
  EXPECT_EQ(con.ReadKey(), 0x1B);

  // A resize ends the wait; the next wait repaints before it sleeps.
  pty.Resize(70, 20);
  ::kill(::getpid(), SIGWINCH);
  EXPECT_FALSE(con.WaitForKey(kNoDeadline));
  EXPECT_FALSE(con.WaitForKey(NowMs()));
  const std::string repaint = pty.Output();
  EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(std::count(repaint.begin(), repaint.end(), '.'), 70 * 20);
}

TEST(TerminalConsole, FlushWithoutChangeSendsNothingButTheCursorCounts) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.SetCursorVisible(true);
  con.SetCursorPos(1, 1);
  con.Flush();
  pty.Output();
  const uint64_t writes = con.Writes();
  for (int i = 0; i < 3; ++i) con.Flush();
  con.WriteText(4, 4, " ", 0x07);  // as it was: no change
  con.SetCursorPos(1, 1);
  con.Flush();
  EXPECT_EQ(con.Writes(), writes);
  EXPECT_EQ(pty.Output(), "");
  // A cursor move alone is a change.
  con.SetCursorPos(3, 7);
  con.Flush();
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[7;3H")));
  // So is a repaint asked for: every cell again.
  con.Invalidate();
  con.Flush();
  EXPECT_GT(pty.Output().size(), 80u * 25u);
}

// Runs of one cell go out as the glyph and REP; the terminal shows the grid
// all the same, whatever was drawn and in whatever steps. Glyphs of several
// UTF-8 bytes are repeated only where the terminal is known to (kAll).
TEST(TerminalConsole, RunsGoOutAsRepeatAndTheScreenStaysExact) {
  for (const TerminalOptions::Repeat mode : {TerminalOptions::Repeat::kOn, TerminalOptions::Repeat::kAll}) {
    const bool utf8 = mode == TerminalOptions::Repeat::kAll;
    SCOPED_TRACE(utf8 ? "kAll" : "kOn");
    Pty pty;
    TerminalConsole con(pty.Options(true, mode));
    MiniTerm term(80, 25);
    term.Feed(pty.Output());
    con.Clear(0x17, char(0xB0));  // the background of the main screen
    con.WriteText(1, 1, std::string(80, ' '), 0x1F);
    con.Flush();
    std::string full = pty.Output();
    term.Feed(full);
    EXPECT_EQ(term.DiffTo(con, true), "");
    EXPECT_NE(full.find("\x1b[79b"), std::string::npos) << Visible(full);
    // 24 rows of ░: each row once with REP, or every cell as 3 bytes.
    if (utf8) EXPECT_LT(full.size(), 500u) << Visible(full);
    else EXPECT_GT(full.size(), 24u * 80 * 3);

    // Byte by byte for one row: the changed run only, not the equal cells
    // behind it that the terminal shows already.
    con.WriteText(11, 5, std::string(20, '='), 0x1E);
    con.Flush();
    std::string part = pty.Output();
    EXPECT_EQ(Visible(part), Visible(Framed("\x1b[5;11H\x1b[93m=\x1b[19b")));
    term.Feed(part);

    // Short runs are cheaper as they are; a glyph of several UTF-8 bytes
    // pays off sooner.
    struct Case {
      int x, y, n;
      uint8_t ch;
      bool repeat, repeatUtf8;
    };
    const Case cases[] = {{3, 7, 5, 'a', false, false},     {3, 8, 6, 'a', true, true},
                          {3, 9, 12, 0xB0, false, true},    {3, 10, 80, 0xCD, false, true},
                          {3, 13, 2, 0xCD, false, false},   {3, 14, 3, 0xCD, false, true},
                          {70, 11, 11, 'z', true, true},    {1, 12, 80, ' ', true, true}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.y);
      con.WriteText(c.x, c.y, std::string(size_t(c.n), char(c.ch)), 0x1E);
      con.Flush();
      std::string out = pty.Output();
      term.Feed(out);
      EXPECT_EQ(out.find("b\x1b[?2026l") != std::string::npos, utf8 ? c.repeatUtf8 : c.repeat) << Visible(out);
      EXPECT_EQ(term.DiffTo(con, true), "");
    }

    // Random drawing in random steps, the terminal checked after each flush.
    std::mt19937 rng(7);
    for (int step = 0; step < 300; ++step) {
      const int x = int(rng() % 80) + 1, y = int(rng() % 25) + 1;
      const char chars[] = {' ', 'x', char(0xB0), char(0xCD), char(0xDB)};
      const uint8_t attrs[] = {0x17, 0x1E, 0x70, 0x9F};
      con.WriteText(x, y, std::string(rng() % 40, chars[rng() % 5]), attrs[rng() % 4]);
      if (rng() % 3 == 0) {
        con.Flush();
        term.Feed(pty.Output());
        ASSERT_EQ(term.DiffTo(con, true), "") << "step " << step;
      }
    }
    con.Invalidate();
    con.Flush();
    term.Feed(pty.Output());
    EXPECT_EQ(term.DiffTo(con, true), "");
    EXPECT_EQ(term.scrolls, 0);
  }
}

// Only xterm itself repeats UTF-8 characters: it says so in XTERM_VERSION,
// which tmux and screen pass on from the xterm they run in.
TEST(TerminalConsole, EveryCharacterRepeatedOnlyInXtermItself) {
  struct Case {
    const char *xtermVersion, *tmux, *sty;
    bool all;
  };
  const Case cases[] = {{"XTerm(379)", nullptr, nullptr, true},
                        {"XTerm(379)", "", "", true},
                        {"XTerm(379)", "/tmp/tmux-0/default,123,0", nullptr, false},
                        {"XTerm(379)", nullptr, "123.pts-0.host", false},
                        {nullptr, nullptr, nullptr, false},
                        {"", nullptr, nullptr, false},
                        {"7006", nullptr, nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(RepeatsEveryCharacter(c.xtermVersion, c.tmux, c.sty), c.all)
        << (c.xtermVersion ? c.xtermVersion : "null") << " " << (c.tmux ? c.tmux : "null") << " "
        << (c.sty ? c.sty : "null");
}


// A screen built in steps goes out as one frame: flushes during a hold send
// nothing; a wait for a key ends the hold, and so does its time.
TEST(TerminalConsole, HeldFramesGoOutAsOneWhenTheProgramWaits) {
  Pty pty;
  TerminalConsole con(pty.Options());
  con.Clear(0x17);
  con.Flush();
  pty.Output();
  const uint64_t writes = con.Writes();

  con.HoldFrames(60 * 60 * 1000);
  con.WriteText(1, 3, "background", 0x17);
  con.Flush();
  con.WriteText(1, 3, "Background", 0x17);
  con.WriteText(5, 5, "window", 0x1E);
  con.Flush();
  EXPECT_FALSE(con.KeyPressed());  // a poll is no wait
  EXPECT_EQ(pty.Output(), "");
  EXPECT_EQ(con.Writes(), writes);

  EXPECT_FALSE(con.WaitForKey(NowMs()));
  EXPECT_EQ(con.Writes(), writes + 1);
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[3HBackground\x1b[5;5H\x1b[93mwindow")));

  // A hold whose time is up holds nothing.
  con.HoldFrames(0);
  con.WriteText(1, 1, "t", 0x17);
  con.Flush();
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("\x1b[H\x1b[0;37;44mt")));

  // Sleeps of the main thread and ReadKey end it too.
  con.HoldFrames(60 * 60 * 1000);
  con.WriteText(2, 1, "u", 0x17);
  con.Flush();
  EXPECT_EQ(pty.Output(), "");
  pty.Type("k");
  EXPECT_EQ(con.ReadKey(), 'k');
  EXPECT_EQ(Visible(pty.Output()), Visible(Framed("u")));
}

}  // namespace
}  // namespace platform
