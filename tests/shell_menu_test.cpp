// The shell menu on the virtual console: the nine entries, Esc and empty
// entries, a program run with the fields of the current address, and the
// main screen built anew afterwards.
#include "notes_fixture.h"

#include <string>

#include "platform/key_codes.h"
#include "core/title_clock.h"
#include "shell/shell_menu.h"

namespace notestest {
namespace {

class ShellMenuTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    SetList({{"van der Berg", "Anna"}, {"Meier", "Hans"}});
    // A script that writes each argument on a line of its own.
    args = dir + "args";
    lister = Script("lister", "for a in \"$@\"; do echo \"$a\"; done > \"" + args + "\"\n");
  }
  core::Config& Cfg() { return core::TheConfig(); }
  std::string args, lister;
};

TEST_F(ShellMenuTest, ShowsTheNineEntriesAndEscLeaves) {
  Cfg().SHELL[1] = "mc";
  Cfg().SHELL[3] = "/usr/bin/mutt -s Hallo %E";
  Cfg().SHELL[9] = "top";
  Ext(keys::kF1);  // no choice
  Type("a");
  Key(keys::kEsc);
  shell::ShellMenu(*list);
  ASSERT_EQ(con->seen.size(), 4u);
  const Seen& s = con->seen[0];
  // Centred 64 x 10: columns 8 to 72, rows 7 to 17; line n on row 7 + n.
  EXPECT_NE(s.Row(7).find("[Shell Menü]"_cp), std::string::npos);
  EXPECT_EQ(s.Text(8, 7, 1), "╔"_cp);
  EXPECT_EQ(s.Text(72, 17, 1), "╝"_cp);
  EXPECT_EQ(s.Text(9, 8, 14), " 1.Shell: mc  ");
  EXPECT_EQ(s.Text(10, 9, 20), "2.Shell:            ");
  EXPECT_EQ(s.Text(10, 10, 35), "3.Shell: /usr/bin/mutt -s Hallo %E ");
  EXPECT_EQ(s.Text(10, 16, 12), "9.Shell: top");
  EXPECT_EQ(s.Attr(10, 8), tui::Color(tui::kDialogColor));
  EXPECT_EQ(con->suspends(), 0);
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_EQ(con->Text(15, 6, 12), "van der Berg");
}

TEST_F(ShellMenuTest, ZeroAndTheDigitOfAnEmptyEntryRunNothing) {
  Cfg().SHELL[1] = lister;
  for (char k : {'0', '5'}) {
    Key(uint8_t(k));
    shell::ShellMenu(*list);
    EXPECT_EQ(con->suspends(), 0) << k;
    EXPECT_EQ(tui::WindowDepth(), 1);
  }
  EXPECT_FALSE(Exists(args));
}

TEST_F(ShellMenuTest, AnEntryRunsWithTheFieldsOfTheCurrentAddressAsArguments) {
  Cfg().SHELL[2] = lister + " %N %v Wort %NAME %F1";
  Slot(1).Telefon1.assign_clean("030 1234");
  Key('2');
  shell::ShellMenu(*list);
  EXPECT_EQ(Read(args), "van der Berg\nAnna\nWort\n%NAME\n030 1234\n");
  EXPECT_EQ(con->suspends(), 1);
  EXPECT_EQ(con->resumes(), 1);
  // The main screen built anew, the clock running again.
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_EQ(con->Text(15, 6, 12), "van der Berg");
  EXPECT_EQ(con->Text(2, 24, 7), "1Hilfe ");
  EXPECT_EQ(con->Text(25, 1, 12), "  Pelk 1.80 ");
  EXPECT_EQ(con->CharAt(3, 3), char(0xB0));
  EXPECT_TRUE(core::ClockRunning());
  EXPECT_FALSE(con->CursorVisible());

  // The current address decides.
  list->CurrentIndex = 2;
  Key('2');
  shell::ShellMenu(*list);
  EXPECT_EQ(Read(args), "Meier\nHans\nWort\n%NAME\n\n");
}

TEST_F(ShellMenuTest, AShellScriptRunsThroughBinShEvenWithoutExecutePermission) {
  const std::string script = dir + "plain.sh";
  Write(script, "echo \"$1\" > \"" + args + "\"\n");
  Cfg().SHELL[4] = script + " %V";
  Key('4');
  shell::ShellMenu(*list);
  EXPECT_EQ(Read(args), "Anna\n");
}

TEST_F(ShellMenuTest, AProgramThatCannotStartReturnsSilentlyToARebuiltScreen) {
  Cfg().SHELL[7] = dir + "no-such-program %N";
  Key('7');
  shell::ShellMenu(*list);
  EXPECT_EQ(con->seen.size(), 1u);  // no message waits for a key
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_EQ(con->Text(15, 6, 12), "van der Berg");
  EXPECT_EQ(con->Text(2, 24, 7), "1Hilfe ");
  EXPECT_TRUE(core::ClockRunning());
}

}  // namespace
}  // namespace notestest
