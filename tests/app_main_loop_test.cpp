// The main loop on the virtual console with the fake clock: moves within the
// group selection, PgUp/PgDn by initial, the quick search with its highlight,
// timeout and beep, Ins/Del with their refusals and the delete question,
// group toggles, jump marks, Shift-F2, type-ahead.
#include <gtest/gtest.h>

#include "platform/cp850.h"
#include "platform/files.h"
#include "screen/group_stats.h"
#include "app/main_loop.h"
#include "edit/address_commands.h"
#include "screen/navigation.h"
#include "screen/main_screen.h"
#include "platform/key_codes.h"
#include "support/default_colors.h"
#include "support/screen_list_fixture.h"

using namespace platform::literals;

namespace {

using keys::kF10, keys::kDown, keys::kUp, keys::kHome, keys::kEnd, keys::kPgDn, keys::kPgUp, keys::kIns,
    keys::kDel, keys::kF8;
using testcolors::kScreen, testcolors::kDialog, testcolors::kAccent;
constexpr uint8_t kShiftF2 = keys::ShiftF(2);

class MainLoopTest : public screentest::ListScreenTest {
 protected:
  // Builds the main screen's window and runs the loop on the script; the
  // script must end with F10.
  void Run() {
    screen::ComputeAllGroupStats(list);
    screen::DrawAddressWindow();
    // An own address keeps the reminder out of the way unless a test wants it.
    app::RunMainLoop(list);
  }
  void MarkOwn(int i) { store::SetOwnAddress(list.Slot(i), true); }
  std::string Name() const { return con->Text(15, 6, 30); }
  std::string ShownName() const {
    std::string s = Name();
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // One key press each: the loop drops keys typed ahead, so every key of a
  // script is followed by a short pause, as a user's keys are.
  void Press(uint8_t scan) {
    con->Extended(scan);
    con->Pause(1);
  }
  void Typ(std::string_view keys) {
    for (char c : keys) {
      con->Key(uint8_t(c));
      con->Pause(1);
    }
  }
  void F10() { con->Extended(kF10); }
};

TEST_F(MainLoopTest, EntryShowsTheFirstAddressAndRemindsOfTheOwnAddress) {
  SetList({{"Adam"}, {"Berta"}});
  Typ(" ");  // closes the reminder
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(ShownName(), "Adam");
  EXPECT_EQ(con->beeps(), 1);  // the reminder beeped
  EXPECT_EQ(list.OwnAddressIndex, 0);
}

TEST_F(MainLoopTest, ReminderTextsInBothLanguages) {
  // With no key in the script, WaitKey throws while the box is shown.
  SetList({{"Adam"}});
  screen::DrawAddressWindow();
  tui::SetLanguage(tui::Language::German);
  EXPECT_THROW(edit::RemindOwnAddress(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(11).find("Noch immer keine Adresse als eigene Adresse"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("markiert. Bitte mit Alt-E Deine Adresse markieren."),
            std::string::npos);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(con->AttrAt(13, 11), kDialog);
  EXPECT_EQ(uint8_t(con->CharAt(12, 9)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(68, 16)), 0xBC);
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::RemindOwnAddress(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(11).find("Still no address marked as your own address."), std::string::npos);
  EXPECT_NE(con->RowText(12).find("Please use Alt-E to mark your address."), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Press any key to continue"), std::string::npos);
}

TEST_F(MainLoopTest, MovesStopAtTheEndsWithoutRedrawing) {
  SetList({{"Adam"}, {"Berta"}, {"Cesar"}});
  MarkOwn(1);
  Press(kDown);
  Press(kDown);
  Press(kDown);  // on the last address: nothing
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 3);
  EXPECT_EQ(ShownName(), "Cesar");
  EXPECT_EQ(con->Text(64, 18, 9), "   3/   3");
  EXPECT_EQ(screen::NextInSelection(list), 3);
  list.CurrentIndex = 1;
  EXPECT_EQ(screen::PreviousInSelection(list), 1);
  // No redraw at either end: a cell of the window written over stays so.
  for (int at : {1, 3}) {
    list.CurrentIndex = at;
    screen::ShowAddress(list, at, kScreen);
    con->WriteText(64, 18, "#", kScreen);
    EXPECT_FALSE(app::HandleExtendedKey(list, at == 3 ? kDown : kUp));
    EXPECT_EQ(list.CurrentIndex, at);
    EXPECT_EQ(con->CharAt(64, 18), '#');
    EXPECT_FALSE(app::HandleExtendedKey(list, at == 3 ? kUp : kDown));  // the other way it moves
    EXPECT_EQ(con->CharAt(64, 18), ' ');
  }
}

TEST_F(MainLoopTest, MovesWithinAGroupSelection) {
  // Groups: 2 = bit 1, 3 = bit 2.
  SetList({{"A1"}, {"A2", "", 0x2}, {"A3"}, {"A4", "", 0x4}, {"A5", "", 0x2}, {"A6"}, {"A7", "", 0x4}, {"A8"}});
  screen::ComputeAllGroupStats(list);
  list.GroupFilter = 0x2 | 0x4;
  list.CurrentIndex = 4;
  EXPECT_EQ(screen::NextInSelection(list), 5);
  EXPECT_EQ(screen::PreviousInSelection(list), 2);
  EXPECT_EQ(screen::FirstInSelection(list), 2);
  EXPECT_EQ(screen::LastInSelection(list), 7);
  list.CurrentIndex = 7;
  EXPECT_EQ(screen::NextInSelection(list), 7);
  list.CurrentIndex = 2;
  EXPECT_EQ(screen::PreviousInSelection(list), 2);
  list.GroupFilter = 0x2;
  EXPECT_EQ(screen::LastInSelection(list), 5);
  // An empty group: no move, End gives 1.
  list.GroupFilter = 0x10;
  list.CurrentIndex = 3;
  EXPECT_EQ(screen::NextInSelection(list), 3);
  EXPECT_EQ(screen::FirstInSelection(list), 3);
  EXPECT_EQ(screen::LastInSelection(list), 1);
  list.GroupFilter = store::kAllGroups;
  EXPECT_EQ(screen::LastInSelection(list), 8);
  EXPECT_EQ(screen::FirstInSelection(list), 1);
}

TEST_F(MainLoopTest, HomeAndEndInTheLoopFollowTheSelection) {
  SetList({{"A1"}, {"A2", "", 0x2}, {"A3"}, {"A4", "", 0x4}, {"A5"}});
  MarkOwn(1);
  list.GroupFilter = 0x2 | 0x4;
  Press(kEnd);  // the larger of the last members of groups 2 and 3
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 4);
  EXPECT_EQ(ShownName(), "A4");
  tui::CloseAllWindows();
  Press(kHome);  // the lowest member of group 2 or 3
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(ShownName(), "A2");
}

struct InitialCase {
  const char* from;
  uint8_t key;
  const char* to;
};

TEST_F(MainLoopTest, PageKeysJumpByInitial) {
  const InitialCase cases[] = {
      {"Zorro", kPgDn, "Zorro"},  // Z: nothing
      {"1live", kPgDn, "Anton"},  // a digit goes to the first A
      {"Anton", kPgDn, "Cesar"},  // no B: the next letter that has one
      {"Cesar", kPgUp, "Anton"},  // no B: down to A
      {"Anton", kPgUp, "Anton"},  // A: nothing
      {"Zorro", kPgUp, "Cesar"},
      {"Cesar", kPgDn, "Zorro"},
  };
  for (const InitialCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + (c.key == kPgDn ? "PgDn" : "PgUp"));
    SetList({{"1live"}, {"Anton"}, {"Cesar"}, {"Zorro"}});
    MarkOwn(1);
    screen::DrawAddressWindow();
    list.CurrentIndex = 1;
    while (list.Slot(list.CurrentIndex).Name.get() != c.from) ++list.CurrentIndex;
    if (c.key == kPgDn)
      screen::NextInitial(list);
    else
      screen::PreviousInitial(list);
    EXPECT_EQ(list.Slot(list.CurrentIndex).Name.get(), c.to);
    tui::CloseAllWindows();
  }
}

TEST_F(MainLoopTest, PageUpReachesNamesBelowTheLetters) {
  SetList({{" blank"}, {"Cesar"}});
  list.CurrentIndex = 2;
  screen::DrawAddressWindow();
  screen::PreviousInitial(list);
  EXPECT_EQ(list.CurrentIndex, 1);
}

TEST_F(MainLoopTest, QuickSearchHighlightsTheTypedText) {
  SetList({{"Adam"}, {"Mai", "Rudi"}, {"Meier", "Hans"}, {"Meierhof", "Anna"}});
  MarkOwn(1);
  Typ("mei");
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 3);
  EXPECT_EQ(con->Text(15, 6, 5), "MEIer");
  for (int x = 15; x < 18; ++x) EXPECT_EQ(con->AttrAt(x, 6), kDialog);
  EXPECT_EQ(con->AttrAt(18, 6), kScreen);
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(MainLoopTest, QuickSearchLongerThanTheNameContinuesOnTheFirstName) {
  SetList({{"Adam"}, {"Mai", "Rudi"}});
  MarkOwn(1);
  Typ("mairu");
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(con->Text(15, 6, 3), "MAI");
  EXPECT_EQ(con->Text(15, 7, 4), "RUdi");
  EXPECT_EQ(con->AttrAt(15, 7), kDialog);
  EXPECT_EQ(con->AttrAt(16, 7), kDialog);
  EXPECT_EQ(con->AttrAt(17, 7), kScreen);
}

TEST_F(MainLoopTest, QuickSearchTimesOutAfterFiveSeconds) {
  SetList({{"Adam"}, {"Mai"}, {"Meier"}, {"Zander"}});
  MarkOwn(1);
  Typ("m");
  con->Pause(5100);
  // A new search starts: "z" alone finds Zander ("mz" would find nothing).
  Typ("z");
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 4);
  EXPECT_EQ(con->Text(15, 6, 6), "Zander");
  EXPECT_EQ(con->AttrAt(15, 6), kDialog);
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(MainLoopTest, QuickSearchHighlightIsRemovedByTheTimeout) {
  SetList({{"Adam"}, {"Mai"}});
  MarkOwn(1);
  Typ("m");
  con->Pause(4900);
  Typ("a");  // within 5 s: continues the search
  con->Pause(5100);
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(con->Text(15, 6, 3), "Mai");
  EXPECT_EQ(con->AttrAt(15, 6), kScreen);
  EXPECT_TRUE(screen::QuickSearch().SearchText.empty());
}

TEST_F(MainLoopTest, QuickSearchWithoutResultBeepsButBackspaceNever) {
  SetList({{"Adam"}, {"Mai"}});
  MarkOwn(1);
  Typ("mx");  // m finds Mai, mx finds nothing: beep, text cleared
  Typ("\b\b");
  Typ("m\b");  // back to an empty text: no search, no beep
  Typ("q");  // no Q: beep
  F10();
  Run();
  EXPECT_EQ(con->beeps(), 2);
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(con->AttrAt(15, 6), kScreen);
}

TEST_F(MainLoopTest, EscAndExtendedKeysStartTheSearchAfresh) {
  SetList({{"Adam"}, {"Mai"}, {"Maier"}});
  MarkOwn(1);
  Typ("m");
  Typ("\x1b");
  Typ("a");  // a new search: "A" finds Adam, not "MA"
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(con->Text(15, 6, 4), "Adam");
  EXPECT_EQ(con->AttrAt(15, 6), kDialog);

  tui::CloseAllWindows();
  Typ("ma");
  Press(kDown);  // an extended key clears the text as well
  Typ("i");      // "I": nothing found, beep
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 3);
  EXPECT_EQ(con->beeps(), 1);
}

TEST_F(MainLoopTest, QuickSearchOnlyFindsAddressesInTheSelection) {
  SetList({{"Adam"}, {"Meier", "", 0x1}, {"Muster", "", 0x2}});
  MarkOwn(1);
  list.GroupFilter = 0x2;
  Typ("m");
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 3);
}

TEST_F(MainLoopTest, InsRefusedWithAFullList) {
  SetNumberedList(store::MaxAddresses);
  MarkOwn(1);
  Press(kIns);
  Typ(" ");  // closes the box
  F10();
  Run();
  EXPECT_EQ(list.AddressCount, store::MaxAddresses);
  EXPECT_EQ(con->beeps(), 1);
  EXPECT_FALSE(list.DataModified);
}

TEST_F(MainLoopTest, InsRefusalBoxTexts) {
  SetNumberedList(store::MaxAddresses);
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::InsertAddress(list), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(21, 12, 39).find("Keine weiteren Einträge möglich!"_cp) != std::string::npos, true);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(con->AttrAt(21, 11), kDialog);
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::InsertAddress(list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(12).find("No more entries possible!"), std::string::npos);
}

TEST_F(MainLoopTest, DelRefusedForTheLastAddress) {
  SetList({{"Adam"}});
  MarkOwn(1);
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::DeleteAddress(list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(11).find("Wenn Du diese Adresse auch noch löschst, scheint"_cp), std::string::npos);
  EXPECT_NE(con->RowText(12).find("die Adressen Verwaltung ziemlich sinnlos zu sein,"), std::string::npos);
  EXPECT_NE(con->RowText(13).find("also lassen wir die letzte Adresse stehen, OK?"), std::string::npos);
  EXPECT_NE(con->RowText(15).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_EQ(con->beeps(), 1);
  // The window: columns 12 to 68, rows 9 to 17, the texts centred in it.
  EXPECT_EQ(uint8_t(con->CharAt(12, 9)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(68, 17)), 0xBC);
  EXPECT_EQ(con->Text(16, 11, 48), "Wenn Du diese Adresse auch noch löschst, scheint"_cp);
  EXPECT_EQ(con->AttrAt(16, 11), kDialog);
  EXPECT_EQ(con->AttrAt(30, 15), kAccent);  // the key prompt
  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::DeleteAddress(list), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(11).find("If you delete the last address in your address"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("manager, this program will be useless, so let's"), std::string::npos);
  EXPECT_NE(con->RowText(13).find("keep the last one, ok?"), std::string::npos);
  EXPECT_NE(con->RowText(15).find("Press any key to continue"), std::string::npos);
}

TEST_F(MainLoopTest, DelAsksAndDelAgainDeletes) {
  SetList({{"Adam", "A"}, {"Berta", "B"}});
  MarkOwn(1);
  Press(kDown);
  Press(kDel);
  Press(kDel);  // answers yes
  F10();
  Run();
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_EQ(list.Slot(1).Name.get(), "Adam");
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_TRUE(list.DataModified);
  EXPECT_EQ(ShownName(), "Adam");
  EXPECT_EQ(con->Text(63, 18, 11), "[   1*   1]");
  const std::string log = LogText();
  EXPECT_NE(log.find("\xB3 Loesche Berta B\r\n"), std::string::npos) << log;
  // KEEPDELADR: the record went to the deleted-address file.
  EXPECT_EQ(platform::FileSize(dir + "DELETE.DAT").value_or(0), 464u);
}

TEST_F(MainLoopTest, DeleteQuestionWindowAndLanguageRules) {
  struct Case {
    bool english;
    char key;
    bool deletes;
  };
  const Case cases[] = {{false, 'j', true}, {false, 'Y', false}, {false, 'n', false},
                        {true, 'y', true},  {true, 'J', false},  {true, '\x1b', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.english ? "English " : "German ") + c.key);
    tui::SetLanguage(c.english ? tui::Language::English : tui::Language::German);
    SetList({{"Adam"}, {"Berta"}});
    MarkOwn(1);
    screen::DrawAddressWindow();
    con->Key('x');  // ignored
    con->Key(uint8_t(c.key));
    EXPECT_EQ(edit::AskDeleteAddress(list), c.deletes);
    tui::CloseAllWindows();
  }
  // The window: n = 4 ("Adam"), columns 18 to 57, rows 16 to 22.
  tui::SetLanguage(tui::Language::German);
  SetList({{"Adam"}, {"Berta"}});
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::AskDeleteAddress(list), platform::ScriptExhausted);
  EXPECT_EQ(uint8_t(con->CharAt(18, 16)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(57, 22)), 0xBC);
  EXPECT_EQ(con->Text(20, 18, 35), "Soll Adam wirklich gelöscht werden?"_cp);
  EXPECT_EQ(con->AttrAt(20, 18), kDialog);
  EXPECT_EQ(con->AttrAt(25, 18), kAccent);
  EXPECT_EQ(con->AttrAt(29, 18), kDialog);
  EXPECT_EQ(con->Text(32, 20, 11), "[J]a [N]ein");
  EXPECT_EQ(con->AttrAt(33, 20), kAccent);  // J highlighted
  EXPECT_EQ(con->AttrAt(34, 20), kDialog);
  tui::CloseAllWindows();
  // An odd length widens the window by one.
  SetList({{"Adams"}, {"Berta"}});
  tui::SetLanguage(tui::Language::English);
  screen::DrawAddressWindow();
  EXPECT_THROW(edit::AskDeleteAddress(list), platform::ScriptExhausted);
  EXPECT_EQ(uint8_t(con->CharAt(18, 16)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(58, 16)), 0xBB);
  EXPECT_EQ(con->Text(20, 18, 20), "Really delete Adams?");
}

TEST_F(MainLoopTest, DeletingTheLastMemberOfTheSelectionFallsBackToAllGroups) {
  SetList({{"Adam"}, {"Berta", "", 0x4}, {"Cesar"}});
  MarkOwn(1);
  list.GroupFilter = 0x4;
  Press(kEnd);  // Berta, the only member of group 3
  Press(kDel);
  Typ("j");
  Typ(" ");  // closes the [DWIW-Funktion] notice
  F10();
  Run();
  EXPECT_EQ(list.AddressCount, 2);
  EXPECT_EQ(list.GroupFilter, store::kAllGroups);
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(screen::GroupStats[3].count, 0);
  EXPECT_EQ(screen::GroupStats[10].count, 2);
}

TEST_F(MainLoopTest, GroupsEmptiedNoticeText) {
  SetList({{"Adam"}});
  screen::DrawAddressWindow();
  EXPECT_THROW(screen::GroupsEmptiedNotice(), platform::ScriptExhausted);
  EXPECT_EQ(uint8_t(con->CharAt(15, 9)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(65, 16)), 0xBC);
  EXPECT_NE(con->RowText(9).find("[DWIW-Funktion]"), std::string::npos);
  EXPECT_NE(con->RowText(11).find("Letzte Adresse der aktuellen Gruppe(n) wurde"), std::string::npos);
  EXPECT_NE(con->RowText(12).find("gelöscht. Setze 'Alle Gruppen'"_cp), std::string::npos);
  EXPECT_NE(con->RowText(14).find("Weiter mit 'ner Taste"), std::string::npos);
  EXPECT_EQ(con->AttrAt(20, 11), kDialog);
  EXPECT_EQ(con->beeps(), 0);
}

TEST_F(MainLoopTest, DeletingInAGroupStepsBackWithinTheSelection) {
  SetList({{"A1", "", 0x1}, {"A2"}, {"A3", "", 0x1}, {"A4", "", 0x1}});
  MarkOwn(2);
  list.GroupFilter = 0x1;
  Press(kEnd);  // A4
  Press(kF8);
  Typ("j");
  F10();
  Run();
  EXPECT_EQ(list.AddressCount, 3);
  EXPECT_EQ(list.Slot(list.CurrentIndex).Name.get(), "A3");
  EXPECT_EQ(screen::GroupStats[1].count, 2);
  EXPECT_EQ(screen::GroupStats[1].last, 3);
  EXPECT_EQ(list.OwnAddressIndex, 2);
}

TEST_F(MainLoopTest, DeletingTheFirstMemberOfTheSelectionStepsUpToTheNextMember) {
  SetList({{"A1"}, {"A2", "", 0x1}, {"A3"}, {"A4", "", 0x1}});
  MarkOwn(1);
  list.GroupFilter = 0x1;
  Press(kHome);  // A2, the first member of group 1
  Press(kDel);
  Typ("j");
  F10();
  Run();
  EXPECT_EQ(list.AddressCount, 3);
  EXPECT_EQ(list.Slot(list.CurrentIndex).Name.get(), "A4");
  EXPECT_EQ(ShownName(), "A4");
  EXPECT_EQ(list.GroupFilter, 0x1u);
}

TEST_F(MainLoopTest, CtrlFunctionKeysToggleGroups) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  Press(keys::CtrlF(1));
  Press(keys::CtrlF(3));
  Press(keys::CtrlF(9));
  Press(keys::CtrlF(1));  // again: out of group 1
  F10();
  Run();
  EXPECT_EQ(store::GetGruppen(list.Slot(1)), 0x4u | 0x100u);
  EXPECT_EQ(con->Text(8, 18, 11), std::string("[39]═══════"_cp));
  EXPECT_EQ(screen::GroupStats[3].count, 1);
  EXPECT_EQ(screen::GroupStats[3].first, 1);
  EXPECT_EQ(screen::GroupStats[1].count, 0);
  EXPECT_TRUE(list.DataModified);
}

TEST_F(MainLoopTest, JumpMarksSetAndJump) {
  SetList({{"Adam"}, {"Berta"}, {"Cesar"}});
  MarkOwn(1);
  Press(keys::AltDigit(3));  // on Adam: mark 3
  Press(kDown);
  Press(kDown);
  Press(keys::AltDigit(5));  // on Cesar: mark 5
  Press(keys::AltDigit(3));  // jumps to Adam, who has a mark already
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(list.JumpMarks[3], 1);
  EXPECT_EQ(list.JumpMarks[5], 3);
  EXPECT_EQ(store::JumpMarkOf(list.Slot(3)), 5);
  EXPECT_EQ(con->Text(8, 4, 5), "[■ 3]"_cp);
  EXPECT_TRUE(list.DataModified);
}

TEST_F(MainLoopTest, JumpMarkOnAMarkedAddressWithAFreeMarkDoesNothing) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  store::SetJumpMark(list.Slot(2), 5);
  store::RebuildJumpMarks(list);
  Press(kDown);
  Press(keys::AltDigit(3));  // mark 3 is free, Berta carries 5
  F10();
  Run();
  EXPECT_EQ(list.JumpMarks[3], 0);
  EXPECT_EQ(store::JumpMarkOf(list.Slot(2)), 5);
  EXPECT_FALSE(list.DataModified);
}

TEST_F(MainLoopTest, AltEightRemovesTheMarksOfTheCurrentAddress) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  store::SetJumpMark(list.Slot(1), 2);
  store::SetJumpMark(list.Slot(2), 6);
  store::RebuildJumpMarks(list);
  Press(keys::AltDigit(8));
  F10();
  Run();
  EXPECT_EQ(list.JumpMarks[2], 0);
  EXPECT_EQ(list.JumpMarks[6], 2);
  EXPECT_EQ(store::JumpMarkOf(list.Slot(1)), 0);
  EXPECT_EQ(con->Text(8, 4, 5), "═════"_cp);
  EXPECT_TRUE(list.DataModified);
}

TEST_F(MainLoopTest, AltEMarksTheOwnAddress) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  Press(kDown);
  Press(keys::kAltE);
  Typ("n");
  F10();
  Run();
  EXPECT_EQ(list.OwnAddressIndex, 1);
  EXPECT_FALSE(list.DataModified);

  tui::CloseAllWindows();
  Press(kDown);
  Press(keys::kAltE);
  Typ("j");
  F10();
  Run();
  EXPECT_EQ(list.OwnAddressIndex, 2);
  EXPECT_FALSE(store::IsOwnAddress(list.Slot(1)));
  EXPECT_EQ(con->Text(63, 18, 11), "[   2*   2]");
  EXPECT_TRUE(list.DataModified);
}

TEST_F(MainLoopTest, ShiftF2WritesTheDataFileOnlyWhenModified) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  Press(kShiftF2);  // nothing modified: no file
  F10();
  Run();
  EXPECT_FALSE(platform::FileExists(list.DataFileName));

  tui::CloseAllWindows();
  Press(keys::CtrlF(1));
  Press(kShiftF2);
  F10();
  Run();
  EXPECT_FALSE(list.DataModified);
  EXPECT_EQ(platform::FileSize(list.DataFileName).value_or(0), 3u * 464u);
}

TEST_F(MainLoopTest, TypeAheadIsDiscardedAfterEveryKey) {
  SetList({{"Adam"}, {"Berta"}, {"Cesar"}});
  MarkOwn(1);
  // Down, then Down and Down typed ahead while the first one was handled:
  // only the first counts. The script gives keys at once, so a pause marks
  // the separate key press.
  con->Extended(kDown);
  con->Extended(kDown);
  con->Extended(kDown);
  con->Pause(10);
  F10();
  Run();
  EXPECT_EQ(list.CurrentIndex, 2);
}

TEST_F(MainLoopTest, UnknownKeysAreIgnored) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  for (uint8_t scan : {keys::kF11, keys::kAltA, keys::kAltH, keys::kAltC, keys::kAltD, keys::kAltN, keys::kAltEsc,
                       keys::kAltPgUp, uint8_t(0xFF)})  // 0xFF: no key at all
    Press(scan);
  Typ("\t~\xFF");
  Press(keys::kAltX);  // ends the loop like F10
  Run();
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(list.AddressCount, 2);
  EXPECT_FALSE(list.DataModified);
  EXPECT_EQ(ShownName(), "Adam");
}

TEST_F(MainLoopTest, ReadOnlyModeRefusesInsAndDelButNotGroups) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  list.ReadOnlyMode = true;
  Press(kIns);
  Typ(" ");
  Press(kDel);
  Typ(" ");
  Press(keys::CtrlF(1));
  F10();
  Run();
  EXPECT_EQ(list.AddressCount, 2);
  EXPECT_EQ(store::GetGruppen(list.Slot(1)), 1u);
  EXPECT_EQ(con->beeps(), 2);  // the read-only notice beeps each time
}

TEST_F(MainLoopTest, ReadOnlyModeNeverWritesOnShiftF2) {
  SetList({{"Adam"}, {"Berta"}});
  MarkOwn(1);
  list.ReadOnlyMode = true;
  Press(keys::CtrlF(1));  // changes the list in memory
  Press(kShiftF2);
  Typ(" ");     // the notice waits for a key
  F10();
  Run();
  EXPECT_TRUE(list.DataModified);
  EXPECT_FALSE(platform::FileExists(list.DataFileName));
  EXPECT_EQ(con->beeps(), 1);
}

TEST_F(MainLoopTest, HeaderOnlyListSurvivesEveryKeyAndInsAddsTheFirstAddress) {
  SetList({});
  ASSERT_EQ(list.AddressCount, 0);
  Typ(" ");  // the own-address reminder
  for (uint8_t scan : {kDown, kHome, kEnd, kPgDn, kPgUp, keys::CtrlF(1), keys::AltDigit(1), keys::AltDigit(8),
                       keys::kAltE, kShiftF2, keys::kF3})
    Press(scan);
  Typ("m\b\r");
  Press(kDel);
  Typ(" ");  // the refusal
  Press(kIns);
  Typ("zander");
  Press(keys::kAltS);  // saves the form
  F10();
  Run();
  ASSERT_EQ(list.AddressCount, 1);
  EXPECT_EQ(list.Slot(1).Name.get(), "Zander");
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(ShownName(), "Zander");
  EXPECT_EQ(con->Text(63, 18, 11), "[   1/   1]");
}

}  // namespace
