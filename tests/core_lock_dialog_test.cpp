// The lock dialog of a second copy and the read-only notice, on the virtual
// console: exact layout and colours, the keys, and what each choice does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/lock_dialog.h"
#include "core/read_only.h"
#include "platform/cp850.h"
#include "platform/instance_lock.h"
#include "platform/key_codes.h"
#include "store/address_list.h"
#include "support/default_colors.h"
#include "support/tui_screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::LockChoice;
using namespace platform::literals;
using keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kHome, keys::kEnd, keys::kPgDn, keys::kEnter,
    keys::kEsc;

using testcolors::kScreen, testcolors::kLabel, testcolors::kDialog, testcolors::kAccent;

// Each test gets a fresh folder from mkdtemp, and the data file name points into it. The lock file
// therefore never clashes between tests or runs.
class LockDialogTest : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    char tmpl[] = "/tmp/pelk_lockdlg_XXXXXX";
    // mkdtemp fills in the XXXXXX in place and returns null on failure. The ASSERT then stops
    // SetUp before dir_ is used.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    list.DataFileName = dir_ + "/Pelk.DAT";
    list.ReadOnlyMode = false;
  }
  void TearDown() override {
    // The instance lock is released before the folder is removed. ReadOnlyMode is reset so the
    // next test starts in read-write mode.
    platform::ReleaseInstanceLock();
    list.ReadOnlyMode = false;
    fs::remove_all(dir_);
    ScreenTest::TearDown();
  }
  // Runs the dialog on the scripted keys and leaves it open when the script
  // ends, so that its state can be looked at.
  void RunUntilScriptEnds() { EXPECT_THROW(core::LockDialog(list), platform::ScriptExhausted); }
  // Rows 13 to 15 hold the three choices, and each must carry one colour across columns 4 to 76.
  // The selected one is in the dialog colour and the others in the screen colour. The result is
  // the choice number, row minus 12, or 0 when none is selected.
  int Selected() {
    int found = 0;
    for (int row = 13; row <= 15; ++row) {
      uint8_t a = con->AttrAt(4, row);
      for (int x = 4; x <= 76; ++x) EXPECT_EQ(con->AttrAt(x, row), a) << "row " << row << " col " << x;
      EXPECT_EQ(con->AttrAt(3, row), kScreen);   // the bar is 73 columns from window column 2
      EXPECT_EQ(con->AttrAt(77, row), kScreen);
      if (a == kDialog) {
        EXPECT_EQ(found, 0) << "two choices selected";
        found = row - 12;
      } else {
        EXPECT_EQ(a, kScreen);
      }
    }
    return found;
  }
  std::string dir_;
  store::AddressList list;
};

TEST_F(LockDialogTest, LayoutInGerman) {
  list.DataFileName = "/home/anwender/adressen/Pelk.DAT";  // 32 characters
  RunUntilScriptEnds();
  // 76 x 9 centred: frame from (2, 8) to (78, 17), inside (3, 9) to (77, 16).
  EXPECT_EQ(con->Text(30, 8, 20), "[Semaphore detected]");
  EXPECT_EQ(con->AttrAt(30, 8), kScreen);
  EXPECT_EQ(con->CharAt(2, 8), char(0xC9));
  EXPECT_EQ(con->CharAt(78, 17), char(0xBC));
  // The 32-character path is centred on column 40: 2 + 38 - 16 = 24 is its first column.
  EXPECT_EQ(con->Text(2 + 38 - 16, 10, 32), "/home/anwender/adressen/Pelk.DAT");
  EXPECT_EQ(con->AttrAt(2 + 38 - 16, 10), kLabel);
  EXPECT_EQ(con->Text(7, 11, 67), "wird höchst wahrscheinlich bereits in einem anderen Task verwendet!"_cp);
  EXPECT_EQ(con->AttrAt(7, 11), kLabel);
  EXPECT_EQ(con->Text(5, 13, 45), "Pelk beenden - Ich schau lieber noch mal nach"_cp);
  EXPECT_EQ(con->Text(5, 14, 68), "Pelk starten, es können aber keine Daten geändert werden (nur lesen)"_cp);
  EXPECT_EQ(con->Text(5, 15, 58), "Pelk auf eigenes Risiko trotzdem starten (lesen+schreiben)"_cp);
  EXPECT_EQ(con->AttrAt(5, 16), kScreen);
  // The first choice is selected when the dialog opens, and opening it beeps once.
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(con->beeps(), 1);
}

TEST_F(LockDialogTest, LayoutInEnglishAndALongPathShortened) {
  tui::SetLanguage(tui::Language::English);
  // The name is 1 + 60 + 9 = 70 characters. It is cut to ".." plus its last 48 = 50 characters,
  // which starts at 2 + 38 - 25 = 15.
  list.DataFileName = "/" + std::string(60, 'd') + "/Pelk.DAT";
  RunUntilScriptEnds();
  std::string shown = ".." + list.DataFileName.substr(list.DataFileName.size() - 48);
  EXPECT_EQ(con->Text(2 + 38 - 25, 10, 50), shown);
  EXPECT_EQ(con->Text(2 + 38 - 12, 11, 25), "is used in an other task!");
  EXPECT_EQ(con->Text(5, 13, 29), "exit Pelk - I'll check it out");
  EXPECT_EQ(con->Text(5, 14, 55), "start Pelk, but data cannot be changed (read noly mode)");
  EXPECT_EQ(con->Text(5, 15, 45), "start Pelk on my own risk (read + write mode)");
}

TEST_F(LockDialogTest, ArrowsWrapAndHomeEndJump) {
  struct Case {
    const char* name;
    std::vector<uint8_t> scans;  // extended keys
    const char* typed;           // plain keys after them
    int selected;
  };
  // Up from choice 1 wraps to 3, down from 3 wraps to 1, Home selects 1 and End selects 3. In the
  // last row only the Down counts; other arrows, PgDn and typed letters leave the choice alone.
  const Case cases[] = {
      {"up on the first selects the third", {kUp}, "", 3},
      {"down on the third selects the first", {kDown, kDown, kDown}, "", 1},
      {"down twice", {kDown, kDown}, "", 3},
      {"up twice from the first", {kUp, kUp}, "", 2},
      {"end", {kEnd}, "", 3},
      {"home after end", {kEnd, kHome}, "", 1},
      {"letters and other keys are ignored", {kDown, kLeft, kRight, kPgDn}, "jnJ 1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves its dialog open, since the script ended inside it.
    tui::CloseAllWindows();
    for (uint8_t s : c.scans) con->Extended(s);
    con->Type(c.typed);
    RunUntilScriptEnds();
    EXPECT_EQ(Selected(), c.selected);
  }
}

TEST_F(LockDialogTest, EnterConfirmsTheChoiceAndTheWindowCloses) {
  // The pattern makes any change under the window show up, so comparing snapshots proves that
  // closing the window restores the screen.
  FillPattern();
  auto before = Snapshot();
  con->Key(kEnter);
  EXPECT_EQ(core::LockDialog(list), LockChoice::Exit);
  EXPECT_FALSE(list.ReadOnlyMode);
  EXPECT_EQ(Snapshot(), before);

  // Down then Enter picks the second choice, which switches the list to read-only mode.
  con->Extended(kDown);
  con->Key(kEnter);
  EXPECT_EQ(core::LockDialog(list), LockChoice::ReadOnly);
  EXPECT_TRUE(list.ReadOnlyMode);
  EXPECT_EQ(Snapshot(), before);
}

// Esc gives Exit even when the highlight sits on another choice.
TEST_F(LockDialogTest, EscEndsLikeTheFirstChoice) {
  con->Extended(kDown);
  con->Key(kEsc);
  EXPECT_EQ(core::LockDialog(list), LockChoice::Exit);
  EXPECT_FALSE(list.ReadOnlyMode);
}

TEST_F(LockDialogTest, ReadWriteChoiceRunsWithoutHoldingTheLock) {
  // This copy's own lock, if it held one, is given up so both copies may write.
  ASSERT_FALSE(platform::AcquireInstanceLock(list.DataFileName));
  // Starting in read-only mode lets the test see the ReadWrite choice clear the flag.
  list.ReadOnlyMode = true;
  con->Extended(kEnd);
  con->Key(kEnter);
  EXPECT_EQ(core::LockDialog(list), LockChoice::ReadWrite);
  EXPECT_FALSE(list.ReadOnlyMode);
  EXPECT_FALSE(platform::HoldsInstanceLock());
}

// TakeInstanceLock returns true and holds the lock when the file is free. When another lock holds
// it, the dialog decides the result: Exit gives false, and ReadOnly gives true with ReadOnlyMode
// set.
TEST_F(LockDialogTest, StartUpStepShowsTheDialogOnlyWhenAnotherCopyHoldsTheLock) {
  // Free: no dialog (the empty key script would throw otherwise).
  EXPECT_TRUE(core::TakeInstanceLock(list));
  EXPECT_TRUE(platform::HoldsInstanceLock());
  platform::ReleaseInstanceLock();

  // A second lock on the same data file makes TakeInstanceLock find it taken.
  platform::FileLock other;
  ASSERT_EQ(other.Acquire(list.DataFileName), platform::LockResult::Acquired);
  con->Key(kEnter);
  EXPECT_FALSE(core::TakeInstanceLock(list));  // choice 1: end without reading
  con->Extended(kDown);
  con->Key(kEnter);
  EXPECT_TRUE(core::TakeInstanceLock(list));
  EXPECT_TRUE(list.ReadOnlyMode);
  // One beep for each of the two dialogs shown.
  EXPECT_EQ(con->beeps(), 2);
}

// ReleaseLockAtExit gives the lock up only outside read-only mode.
TEST_F(LockDialogTest, ReleaseAtExitKeepsNothingButInReadOnlyModeLeavesTheLockAlone) {
  ASSERT_TRUE(core::TakeInstanceLock(list));
  list.ReadOnlyMode = true;
  core::ReleaseLockAtExit(list);
  EXPECT_TRUE(platform::HoldsInstanceLock());
  list.ReadOnlyMode = false;
  core::ReleaseLockAtExit(list);
  EXPECT_FALSE(platform::HoldsInstanceLock());
}

// The notice beeps, waits for a key and, once the key comes, restores the screen under it. The
// 39-character path is cut to 35 and starts at 21 + 19 - 17 = 23.
TEST_F(LockDialogTest, ReadOnlyNoticeLayoutBeepAndKey) {
  list.DataFileName = "/home/anwender/adressen/privat/Pelk.DAT";  // 39 characters
  FillPattern();
  auto before = Snapshot();
  EXPECT_THROW(core::ShowReadOnlyNotice(list), platform::ScriptExhausted);
  // Window (20, 9) to (60, 16), inside 39 columns wide.
  EXPECT_EQ(con->Text(30, 9, 21), "[Read-Only, remeber?]");
  // Shortened to 35: ".." and the last 33 characters.
  EXPECT_EQ(con->Text(21 + 19 - 17, 11, 35), ".." + list.DataFileName.substr(39 - 33));
  EXPECT_EQ(con->Text(23, 12, 35), "Läuft bereits in einem anderen Task"_cp);
  EXPECT_EQ(con->AttrAt(23, 12), kDialog);
  EXPECT_EQ(con->Text(30, 14, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(30, 14), kAccent);
  EXPECT_EQ(con->beeps(), 1);
  tui::CloseAllWindows();

  // On the second call the typed "x" closes the notice. The screen then matches the earlier
  // snapshot, and the beep count rises to 2.
  tui::SetLanguage(tui::Language::English);
  con->Type("x");
  core::ShowReadOnlyNotice(list);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(con->beeps(), 2);
  EXPECT_EQ(con->PendingScript(), 0u);
}

TEST_F(LockDialogTest, ReadOnlyNoticeInEnglish) {
  tui::SetLanguage(tui::Language::English);
  EXPECT_THROW(core::ShowReadOnlyNotice(list), platform::ScriptExhausted);
  // 40 characters do not fit the 39 columns: centring keeps the end of the text.
  EXPECT_EQ(con->Text(21, 12, 39), " ther task is using the data right now ");
  // The 25-character prompt starts at column 28, centred on column 40.
  EXPECT_EQ(con->Text(28, 14, 25), "Press any key to continue");
}

}  // namespace
