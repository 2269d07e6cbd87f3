// TerminalConsole on a pseudo terminal (input, modes) with its output in a
// pipe, so every byte it sends can be checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/cp850.h"
#include "platform/signals.h"
#include "platform/terminal_console.h"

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
  TerminalOptions Options(bool alternate = true) const {
    TerminalOptions o;
    o.alternateScreen = alternate;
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

TEST(TerminalConsole, StartsRawWithItsModesAndRestoresEverything) {
  Pty pty;
  termios before = pty.Modes();
  {
    TerminalConsole con(pty.Options());
    EXPECT_EQ(con.Cols(), 80);
    EXPECT_EQ(con.Rows(), 25);
    EXPECT_EQ(Visible(pty.Output()), Visible("\x1b[?1049h\x1b[?25l\x1b[?2004h\x1b[>4;2m\x1b[>1u"));
    termios raw = pty.Modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    con.Restore();
    EXPECT_EQ(Visible(pty.Output()),
              Visible("\x1b[<u\x1b[>4;0m\x1b[?2004l\x1b[0 q\x1b[0m\x1b[?25h\x1b[?1049l"));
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
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_TRUE(con.CtrlHeld());
  EXPECT_EQ(con.ReadKey(), 0x73);
  EXPECT_EQ(con.ReadKey(), 0x81);
  // A lone ESC comes after the escape time.
  pty.Type("\x1b");
  EXPECT_EQ(con.ReadKey(), 0x1B);
  // Alt-x as ESC prefix; Ctrl-C is a key.
  pty.Type("\x1bx\x03");
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), 0x2D);
  EXPECT_TRUE(con.AltHeld());
  EXPECT_EQ(con.ReadKey(), 0x03);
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
    EXPECT_EQ(Visible(pty.Output()), Visible("\x1b[<u\x1b[>4;0m\x1b[?2004l\x1b[0 q\x1b[0m\x1b[?25h\x1b[?1049l"));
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

}  // namespace
}  // namespace platform
