// The memo commands on the virtual console: F4 with an editor script of the
// test's own, the three error windows, Alt-M and Ctrl-A with their questions.
#include "notes_fixture.h"

#include <filesystem>
#include <string>

#include "notes/memo_commands.h"
#include "platform/key_codes.h"
#include "core/title_clock.h"

namespace notestest {
namespace {

// Fixture that adds two editor scripts written into the test's program directory, so `EditMemo`
// runs a real child process whose effects the tests can read back from files.
class MemoTest : public NotesTest {
 protected:
  // An editor that appends a line to the file it is given and notes its arguments.
  std::string WritingEditor(int exitCode = 0) {
    // The script writes the argument count and first argument to `args`, then appends the line
    // Notiz to the file it was given. The exit code lets a test drive the failure path. With one
    // memo path the `args` file holds "1 <path>".
    return Script("editor", "echo \"$# $1\" > \"" + dir + "args\"\necho Notiz >> \"$1\"\nexit " +
                                std::to_string(exitCode) + "\n");
  }
  // Exits at once without touching its argument, so the memo file never comes into being.
  std::string IdleEditor() { return Script("idle", "exit 0\n"); }
};

// The expected name comes from the surname: "van der Berg" gives its first eight characters "van
// der " with spaces as underscores, then the number .001.
TEST_F(MemoTest, F4CreatesTheMemoWithTheEditorAndShowsItsNameOnTheFrame) {
  SetList({{"van der Berg", "Anna"}});
  core::TheConfig().EDITOR = WritingEditor();
  notes::EditMemo(*list);

  EXPECT_EQ(Slot(1).MemoDatei.get(), "van_der_.001");
  EXPECT_TRUE(list->DataModified);
  EXPECT_EQ(Read(memoDir + "van_der_.001"), "Notiz\n");
  // One argument: the memo's full path.
  EXPECT_EQ(Read(dir + "args"), "1 " + memoDir + "van_der_.001\n");
  // One suspend and one resume: the console is handed to the editor once and taken back once.
  EXPECT_EQ(con->suspends(), 1);
  EXPECT_EQ(con->resumes(), 1);
  // The main screen is back: frame with the memo name, key bar, clock.
  EXPECT_EQ(con->Text(48, 18, 14), "[van_der_.001]");
  EXPECT_EQ(con->Text(15, 6, 12), "van der Berg");
  EXPECT_EQ(con->Text(2, 24, 7), "1Hilfe ");
  EXPECT_TRUE(core::ClockRunning());
  EXPECT_EQ(tui::WindowDepth(), 1);  // the address window alone
  EXPECT_FALSE(con->CursorVisible());
}

// Both surnames begin with the same eight characters, so the second memo gets .002 because .001 is
// already taken.
TEST_F(MemoTest, ASecondAddressWithTheSameBeginningGetsTheNextNumber) {
  SetList({{"van der Berg"}, {"van der Bergen"}});
  core::TheConfig().EDITOR = WritingEditor();
  notes::EditMemo(*list);
  list->CurrentIndex = 2;
  notes::EditMemo(*list);
  EXPECT_EQ(Slot(1).MemoDatei.get(), "van_der_.001");
  EXPECT_EQ(Slot(2).MemoDatei.get(), "van_der_.002");
  EXPECT_TRUE(Exists(memoDir + "van_der_.002"));
}

// The current address has no memo. The second address records Rarir.001, but no file for it is
// written into the memo folder.
TEST_F(MemoTest, AnEditorThatWritesNothingLeavesMemoDateiEmpty) {
  SetList({{"Meier", "Hans"}, {"Rarir", "Rudi", "Rarir.001"}});
  core::TheConfig().EDITOR = IdleEditor();
  notes::EditMemo(*list);
  EXPECT_TRUE(Slot(1).MemoDatei.empty());
  EXPECT_TRUE(list->DataModified);
  EXPECT_TRUE(std::filesystem::is_empty(memoDir));
  // Without a memo name the frame shows only border characters where the bracketed name would
  // stand.
  EXPECT_EQ(con->Text(48, 18, 14), "══════════════"_cp);

  // A recorded memo whose file is gone is forgotten the same way.
  list->DataModified = false;
  // `DataModified` was reset just before, so the true below comes from forgetting Rarir.001, whose
  // file does not exist.
  list->CurrentIndex = 2;
  notes::EditMemo(*list);
  EXPECT_TRUE(Slot(2).MemoDatei.empty());
  EXPECT_TRUE(list->DataModified);
}

// The record keeps its name. `DataModified` stays false because nothing in the address changed,
// even though the file did.
TEST_F(MemoTest, AnExistingMemoIsEditedInPlace) {
  SetList({{"Meier", "Hans", "Meier.007"}});
  Write(memoDir + "Meier.007", "alt\n");
  core::TheConfig().EDITOR = WritingEditor();
  notes::EditMemo(*list);
  EXPECT_EQ(Read(memoDir + "Meier.007"), "alt\nNotiz\n");
  EXPECT_EQ(Slot(1).MemoDatei.get(), "Meier.007");
  EXPECT_FALSE(list->DataModified);
}

// The editor writes the file and then exits with 3. The space queued first answers the error
// window's key wait. The name stays recorded because the file exists afterwards.
TEST_F(MemoTest, AnEditorEndingWithAnErrorShowsTheExecutionErrorAndTheMemoStaysRecorded) {
  SetList({{"Meier", "Hans"}});
  core::TheConfig().EDITOR = WritingEditor(3);
  Key(' ');
  notes::EditMemo(*list);
  const Seen* s = SeenWith("[Externer Editor ExecError]");
  ASSERT_NE(s, nullptr);
  // Centred window 60 x 12: rows 6 to 18, inside from row 7.
  const std::string editor = core::TheConfig().EDITOR;
  // At most 30 characters, so the path should appear unshortened on row 8. Longer values are
  // shortened, as the next test computes.
  ASSERT_LE(editor.size(), 30u);
  EXPECT_NE(s->Row(8).find("EDITOR = " + editor), std::string::npos) << s->Row(8);
  EXPECT_NE(s->Row(10).find("Fehler beim Ausfuehren des externen Editors!"), std::string::npos);
  EXPECT_NE(s->Row(12).find("Es koennen nur TextMode-Editoren aufgerufen werden."), std::string::npos);
  EXPECT_NE(s->Row(13).find("PM Editoren wie E.EXE sind nicht moeglich."), std::string::npos);
  EXPECT_NE(s->Row(14).find("Bitte überprüfe mögliche Fehlerquellen."_cp), std::string::npos);
  EXPECT_NE(s->Row(16).find(tui::KeyPrompt()), std::string::npos);
  // `find` gives a 0-based offset in the row string, so +1 turns it into the screen column `Attr`
  // expects.
  const size_t err = s->Row(10).find("Fehler");
  EXPECT_EQ(s->Attr(int(err) + 1, 10), tui::Color(tui::kDialogAccentColor));
  EXPECT_EQ(s->Attr(int(s->Row(12).find("Es")) + 1, 12), tui::Color(tui::kDialogColor));
  // The main screen stands behind the window.
  EXPECT_EQ(s->Text(2, 24, 7), "1Hilfe ");
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_EQ(Slot(1).MemoDatei.get(), "Meier.001");
  EXPECT_EQ(tui::WindowDepth(), 1);
}

// Each case clears the recorded screens and rebuilds the list, so `SeenWith` finds only this
// case's window. A file that exists but is not executable gives the same message as a missing
// path.
TEST_F(MemoTest, EditorErrorsInBothLanguages) {
  const std::string plain = dir + "not-executable";
  Write(plain, "x");
  struct Case {
    std::string editor;
    bool english;
    const char* error;
    const char* first;
  } cases[] = {
      {"", false, "Kein externer Editor in Pelk.CFG angegeben!", "Um die Edit-Funktion zu benutzen, MUSS ein externer"},
      {"/no/such/folder/with/a/long/name/editor", false, "Kann externen Editor nicht finden!", "Um die Edit-Funktion zu benutzen, MUSS ein externer"},
      {plain, false, "Kann externen Editor nicht finden!", "Um die Edit-Funktion zu benutzen, MUSS ein externer"},
      {"", true, "No external editor in Pelk.CFG found!", "To use the edit function you MUST give an external"},
      {"no-such-editor-in-path", true, "Cannot find external editor!", "To use the edit function you MUST give an external"},
  };
  for (const Case& c : cases) {
    con->seen.clear();
    tui::SetLanguage(c.english ? tui::Language::English : tui::Language::German);
    SetList({{"Meier"}});
    core::TheConfig().EDITOR = c.editor;
    Key(' ');
    notes::EditMemo(*list);
    const Seen* s = SeenWith("[Editor]");
    ASSERT_NE(s, nullptr) << c.editor;
    // Example: "/no/such/folder/with/a/long/name/editor" has 39 characters, so the expected text
    // is ".." plus its last 30, "folder/with/a/long/name/editor".
    std::string value = "EDITOR = " + (c.editor.size() > 30 ? ".." + c.editor.substr(c.editor.size() - 30) : c.editor);
    EXPECT_NE(s->Row(8).find(value), std::string::npos) << s->Row(8);
    EXPECT_NE(s->Row(10).find(c.error), std::string::npos) << c.editor;
    EXPECT_NE(s->Row(12).find(c.first), std::string::npos) << c.editor;
    EXPECT_TRUE(Slot(1).MemoDatei.empty());
    EXPECT_FALSE(list->DataModified);
    // No suspend means the editor check fails before the console is handed over.
    EXPECT_EQ(con->suspends(), 0);
    EXPECT_EQ(tui::WindowDepth(), 1);
  }
  // Screens were cleared in every iteration, so this window is the last case's, the English one,
  // and its continuation rows are checked.
  const Seen* s = SeenWith("[Editor]");
  EXPECT_NE(s->Row(13).find("editor in Pelk.CFG. Close Pelk, edit Pelk.Cfg and"), std::string::npos);
  EXPECT_NE(s->Row(14).find("restart Pelk."), std::string::npos);
}

// Both passes expect the same German title and text, whatever language is set.
TEST_F(MemoTest, AFolderThatCannotBeWrittenGivesTheFolderErrorInGermanOnly) {
  for (bool english : {false, true}) {
    con->seen.clear();
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    SetList({{"Meier"}});
    const std::string missing = dir + "no-such-folder-with-a-long-name/MEMO/";
    core::TheConfig().MEMO = missing;
    core::TheConfig().EDITOR = WritingEditor();
    Key(' ');
    notes::EditMemo(*list);
    const Seen* s = SeenWith("[Pfad zu Memo Files]");
    ASSERT_NE(s, nullptr);
    // Example of the expected display: the folder path is first cut to 50 characters, then the
    // last 30 of those follow "..".
    const std::string cut = missing.substr(0, 50);
    EXPECT_NE(s->Row(8).find("MEMO = .." + cut.substr(cut.size() - 30)), std::string::npos) << s->Row(8);
    EXPECT_NE(s->Row(10).find("Kann Pfad nicht finden!"), std::string::npos);
    EXPECT_NE(s->Row(12).find("Wenn Du die Memo Files in einem anderen Verzeichnis"), std::string::npos);
    EXPECT_NE(s->Row(13).find("haben willst, mußt Du in Pelk.CFG einen gültigen Pfad"_cp), std::string::npos);
    EXPECT_NE(s->Row(14).find("angeben. z.B. MEMO = /APPS/PLK/MEMO."), std::string::npos);
    EXPECT_EQ(core::TheConfig().MEMO, missing);
    EXPECT_EQ(con->suspends(), 0);
    // The missing folder is reported but not created.
    EXPECT_FALSE(Exists(dir + "no-such-folder-with-a-long-name"));
  }
}

// The surname with dots and slashes must yield a name with no slash, and the file must lie
// directly in the memo folder.
TEST_F(MemoTest, HostileNamesNeverReachOutsideTheMemoFolder) {
  SetList({{"../../etc"}, {"Meier", "", "../Pelk.DAT"}});
  Write(dir + "Pelk.DAT", "data");
  core::TheConfig().EDITOR = WritingEditor();
  notes::EditMemo(*list);
  EXPECT_EQ(Slot(1).MemoDatei.get(), "_._.._et.001");
  EXPECT_TRUE(Exists(memoDir + "_._.._et.001"));

  // A stored name pointing out of the folder is neither edited nor deleted.
  list->CurrentIndex = 2;
  // The stored "../Pelk.DAT" is not opened. A fresh Meier.001 is made instead, and Pelk.DAT keeps
  // its bytes.
  notes::EditMemo(*list);
  EXPECT_EQ(Slot(2).MemoDatei.get(), "Meier.001");
  EXPECT_EQ(Read(dir + "Pelk.DAT"), "data");
  // The outside name is put back to check deletion: J answers the question, the name is cleared,
  // and the outside file and log stay untouched.
  Slot(2).MemoDatei.assign_clean("../Pelk.DAT");
  Type("J");
  notes::DeleteMemo(*list, 2);
  EXPECT_TRUE(Slot(2).MemoDatei.empty());
  EXPECT_EQ(Read(dir + "Pelk.DAT"), "data");
  EXPECT_EQ(LogText().find("Lösche Memo"_cp), std::string::npos);
}

TEST_F(MemoTest, AltMAsksInGermanAndDeletesOnlyForJ) {
  SetList({{"Meier", "Hans", "Meier.001"}});
  Write(memoDir + "Meier.001", "x");
  ::chmod((memoDir + "Meier.001").c_str(), 0444);  // read-only memos go as well

  // N keeps the memo; in English Y is no answer at all.
  tui::SetLanguage(tui::Language::English);
  // In English Y is read and ignored, then N answers. `PendingScript` 0 shows both keys were
  // consumed.
  Type("YN");
  notes::DeleteMemo(*list, 1);
  EXPECT_EQ(con->PendingScript(), 0u);
  EXPECT_TRUE(Exists(memoDir + "Meier.001"));
  EXPECT_EQ(Slot(1).MemoDatei.get(), "Meier.001");
  EXPECT_FALSE(list->DataModified);
  const Seen* s = SeenWith("[Warnung]");
  ASSERT_NE(s, nullptr);
  // Window from column 15, row 14 to column 65, row 18; the question on row 16.
  EXPECT_EQ(s->Text(15, 14, 1), "╔"_cp);
  EXPECT_EQ(s->Text(65, 18, 1), "╝"_cp);
  // The 35-character question starts at column 23, eight columns in from the left border at 15,
  // which puts it in the middle of the 51-column window.
  const std::string question(std::string_view("Memofile wird gelöscht! [J]a [N]ein"_cp));
  const size_t at = s->Row(16).find(question);
  ASSERT_NE(at, std::string::npos) << s->Row(16);
  EXPECT_EQ(int(at) + 1, 23);
  // The hot keys J and N in the accent colour, the rest in the dialog colour.
  EXPECT_EQ(s->Attr(23, 16), tui::Color(tui::kDialogColor));
  // J is at offset 25 of the question, so column 48; N is at offset 30, so column 53. The bracket
  // after N is back in the dialog colour.
  EXPECT_EQ(s->Attr(23 + int(question.find('J')), 16), tui::Color(tui::kDialogAccentColor));
  EXPECT_EQ(s->Attr(23 + int(question.find('N')), 16), tui::Color(tui::kDialogAccentColor));
  EXPECT_EQ(s->Attr(23 + int(question.find('N')) + 1, 16), tui::Color(tui::kDialogColor));
  EXPECT_EQ(con->beeps(), 1);

  tui::SetLanguage(tui::Language::German);
  // A lowercase j is accepted as yes. It removes the read-only file, clears the name and writes a
  // log line ending in CR LF.
  Type("j");
  notes::DeleteMemo(*list, 1);
  EXPECT_FALSE(Exists(memoDir + "Meier.001"));
  EXPECT_TRUE(Slot(1).MemoDatei.empty());
  EXPECT_TRUE(list->DataModified);
  EXPECT_NE(LogText().find("│ Lösche Memo Meier Hans\r\n"_cp), std::string::npos) << LogText();
  EXPECT_EQ(con->Text(48, 18, 14), "══════════════"_cp);
  EXPECT_EQ(tui::WindowDepth(), 1);
}

// No file was written for Meier.001, so the name is cleared without a log line.
TEST_F(MemoTest, AltMOnAMemoDeletedOutsideClearsTheNameWithoutALogLine) {
  SetList({{"Meier", "Hans", "Meier.001"}});
  Type("J");
  notes::DeleteMemo(*list, 1);
  EXPECT_TRUE(Slot(1).MemoDatei.empty());
  EXPECT_TRUE(list->DataModified);
  EXPECT_EQ(LogText().find("Memo"), std::string::npos);
}

// The question is still asked. After J the missing folder stops the deletion, so name and flag
// stay unchanged.
TEST_F(MemoTest, AltMWithAFolderThatCannotBeWrittenAsksAndThenDoesNothing) {
  SetList({{"Meier", "Hans", "Meier.001"}});
  core::TheConfig().MEMO = dir + "missing/";
  Type("J");
  notes::DeleteMemo(*list, 1);
  EXPECT_NE(SeenWith("[Warnung]"), nullptr);
  EXPECT_EQ(Slot(1).MemoDatei.get(), "Meier.001");
  EXPECT_FALSE(list->DataModified);
}

TEST_F(MemoTest, AltMWithoutMemoAsksNothing) {
  SetList({{"Meier"}});
  // No key is queued, so returning before any question is the only way this call ends cleanly; the
  // empty screen list confirms it.
  notes::DeleteMemo(*list, 1);  // a key read would throw
  EXPECT_EQ(con->seen.size(), 0u);
  EXPECT_FALSE(list->DataModified);
}

// The keys JJNJ go to the one question for all memos, then to Adam (J), Cesar (N) and Dora (J).
// Berta has no memo and gets no question. Screen 2 is the third wait: all-question, Adam, Cesar.
TEST_F(MemoTest, CtrlAAsksOnceForAllThenOncePerMemo) {
  SetList({{"Adam", "", "Adam.001"}, {"Berta"}, {"Cesar", "", "Cesar.001"}, {"Dora", "", "Dora.001"}});
  for (const char* f : {"Adam.001", "Cesar.001", "Dora.001"}) Write(memoDir + f, "x");
  list->CurrentIndex = 2;
  Type("JJNJ");
  notes::DeleteAllMemos(*list);
  EXPECT_EQ(con->PendingScript(), 0u);
  EXPECT_EQ(CountSeenWith("Alle Memofiles werden gelöscht! [J]a [N]ein"_cp), 1);
  EXPECT_EQ(CountSeenWith("Memofile wird gelöscht! [J]a [N]ein"_cp), 3);
  // While asked for Cesar's memo, Cesar is on screen.
  ASSERT_GE(con->seen.size(), 3u);
  EXPECT_EQ(con->seen[2].Text(15, 6, 5), "Cesar");
  EXPECT_FALSE(Exists(memoDir + "Adam.001"));
  EXPECT_TRUE(Exists(memoDir + "Cesar.001"));
  EXPECT_FALSE(Exists(memoDir + "Dora.001"));
  EXPECT_TRUE(Slot(1).MemoDatei.empty());
  EXPECT_EQ(Slot(3).MemoDatei.get(), "Cesar.001");
  EXPECT_TRUE(Slot(4).MemoDatei.empty());
  EXPECT_TRUE(list->DataModified);
  // The current address is shown at the end.
  EXPECT_EQ(con->Text(15, 6, 5), "Berta");
}

// Esc counts as no to the first question, so no memo is asked about or touched.
TEST_F(MemoTest, CtrlAAnsweredNoChangesNothing) {
  SetList({{"Adam", "", "Adam.001"}});
  Write(memoDir + "Adam.001", "x");
  Key(keys::kEsc);
  notes::DeleteAllMemos(*list);
  EXPECT_TRUE(Exists(memoDir + "Adam.001"));
  EXPECT_EQ(Slot(1).MemoDatei.get(), "Adam.001");
  EXPECT_FALSE(list->DataModified);
}

}  // namespace
}  // namespace notestest
