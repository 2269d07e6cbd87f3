// The journal recovery at start: the window, the answers, the records taken
// over with "$$$" in their note, the limit of the list, read-only mode.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/recovery.h"
#include "platform/cp850.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/key_codes.h"
#include "store/address_list.h"
#include "platform/program_dir.h"
#include "store/journal.h"
#include "support/default_colors.h"
#include "support/tui_screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using store::AddressRecord;

using testcolors::kDialog, testcolors::kAccent;

// Only name, first name and note are set, each through assign_clean; every other field keeps its
// default.
AddressRecord Person(std::string_view name, std::string_view first, std::string_view note = {}) {
  AddressRecord r;
  r.Name.assign_clean(name);
  r.Vorname.assign_clean(first);
  r.User0.assign_clean(note);
  return r;
}

// Each test gets a fresh program directory and a list with the header record in slot 0 and two
// addresses, Meier and Zander. The shared journal is selected and DataModified is cleared, so any
// change the tests see comes from the recovery.
class Recovery : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // mkdtemp fills in the XXXXXX in place, so tmpl holds the created path afterwards.
    char tmpl[] = "/tmp/pelk_recover_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    platform::SetProgramDir(dir_);
    store::ResetList(list);
    list.ReadOnlyMode = false;
    store::KeepInJournal({});
    // One test below switches to a private journal; resetting here makes every test start on the
    // shared one.
    store::UsePrivateJournal(false);
    list.Slots[0] = std::make_unique<AddressRecord>(store::HeaderRecord());
    Add(Person("Meier", "Hans", "Kollege"));
    Add(Person("Zander", "Eva"));
    list.DataModified = false;
  }
  void TearDown() override {
    store::ResetList(list);
    list.ReadOnlyMode = false;
    platform::SetProgramDir("");
    fs::remove_all(dir_);
    ScreenTest::TearDown();
  }
  void Add(const AddressRecord& r) {
    // The count is raised first because addresses live in slots 1 to AddressCount, and slot 0 is
    // the header.
    ++list.AddressCount;
    list.Slots[static_cast<size_t>(list.AddressCount)] = std::make_unique<AddressRecord>(r);
  }
  std::string Names() const {
    std::string s;
    // This gives the names in slot order with a comma after each, "Meier,Zander," for the fixture
    // list, so the tests can check the sort.
    for (int i = 1; i <= list.AddressCount; ++i) s += list.Slot(i).Name.get() + ",";
    return s;
  }
  std::string dir_;
  store::AddressList list;
};

TEST_F(Recovery, NoJournalNoQuestion) {
  EXPECT_FALSE(core::RecoverJournal(list));  // an empty key script would throw if it asked
  EXPECT_EQ(list.AddressCount, 2);
  EXPECT_FALSE(list.DataModified);
}

TEST_F(Recovery, WindowLayout) {
  store::AppendJournal(list, Person("Abel", "Kai"));
  // With no key scripted, the wait for an answer throws, and the window stays drawn for the checks
  // below.
  EXPECT_THROW(core::RecoverJournal(list), platform::ScriptExhausted);
  // Window (10, 6) to (70, 16); inside from column 11, 59 columns wide.
  EXPECT_EQ(con->Text(37, 6, 6), "[Oops]");
  EXPECT_EQ(con->Text(12, 8, 57), "Habe Einträge gefunden, die neu geschrieben oder geändert"_cp);
  EXPECT_EQ(con->AttrAt(12, 8), kDialog);
  EXPECT_EQ(con->Text(13, 9, 54), "wurden, und unter Umständen noch nicht im Datenbestand"_cp);
  EXPECT_EQ(con->Text(14, 10, 52), "enthalten sind. Wenn die Einträge übernommen werden,"_cp);
  EXPECT_EQ(con->Text(21, 11, 38), "wird `$$$` im Notizfeld vorangestellt.");
  EXPECT_EQ(con->Text(21, 13, 38), "Sollen die Einträge übernommen werden?"_cp);
  EXPECT_EQ(con->Text(35, 14, 11), "[J]a [N]ein");
  EXPECT_EQ(con->AttrAt(35, 14), kDialog);
  EXPECT_EQ(con->AttrAt(36, 14), kAccent);
  EXPECT_EQ(con->AttrAt(37, 14), kDialog);
  EXPECT_EQ(con->AttrAt(41, 14), kAccent);
  // Showing the question beeps exactly once.
  EXPECT_EQ(con->beeps(), 1);
}

TEST_F(Recovery, GermanOnlyEvenInEnglish) {
  tui::SetLanguage(tui::Language::English);
  store::AppendJournal(list, Person("Abel", "Kai"));
  // Only J or N answer, so both keys are ignored and the script runs out with the list unchanged.
  con->Type("yY");  // Y is no answer to a German question
  EXPECT_THROW(core::RecoverJournal(list), platform::ScriptExhausted);
  EXPECT_EQ(con->Text(35, 14, 11), "[J]a [N]ein");
  EXPECT_EQ(con->Text(12, 8, 57), "Habe Einträge gefunden, die neu geschrieben oder geändert"_cp);
  EXPECT_EQ(list.AddressCount, 2);
}

TEST_F(Recovery, AcceptedTakesEveryRecordAsANewMarkedAddress) {
  FillPattern();
  auto before = Snapshot();
  store::AppendJournal(list, Person("Abel", "Kai", "neu"));
  store::AppendJournal(list, Person("Meier", "Hans", std::string(55, 'x')));  // an edit comes back as a copy
  // "x" answers nothing; "j" accepts. The snapshot comparison afterwards shows the window restored
  // what it covered.
  con->Type("xj");
  EXPECT_TRUE(core::RecoverJournal(list));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(list.AddressCount, 4);
  // Journal records are inserted as new addresses in name order. The edited Meier comes back
  // beside the original instead of replacing it.
  EXPECT_EQ(Names(), "Abel,Meier,Meier,Zander,");
  EXPECT_EQ(list.Slot(1).User0.get(), "$$$neu");
  int marked = 0;
  // The loop does not depend on which of the two Meier slots holds the copy.
  for (int i = 2; i <= 3; ++i) {
    std::string note = list.Slot(i).User0.get();
    if (note == "Kollege") continue;
    ++marked;
    // "$$$" takes three of the 55 places, so a 55-character note keeps its first 52.
    EXPECT_EQ(note, "$$$" + std::string(52, 'x'));  // cut to 55
  }
  EXPECT_EQ(marked, 1);
  EXPECT_TRUE(list.DataModified);
  // Kept until the data file is written: a second crash must not lose them.
  EXPECT_TRUE(store::JournalExists(list));
}

TEST_F(Recovery, DeclinedWithNOrEscDeletesTheJournalAndKeepsTheList) {
  // Declining deletes the journal, so each pass appends a fresh record before asking again.
  for (uint8_t key : {uint8_t('n'), uint8_t('N'), keys::kEsc}) {
    SCOPED_TRACE(int(key));
    store::AppendJournal(list, Person("Abel", "Kai"));
    con->Extended(keys::kDown);  // extended keys answer nothing
    con->Key(key);
    EXPECT_FALSE(core::RecoverJournal(list));
    EXPECT_EQ(Names(), "Meier,Zander,");
    EXPECT_FALSE(list.DataModified);
    EXPECT_FALSE(store::JournalExists(list));
  }
}

TEST_F(Recovery, AFullListTakesWhatFitsAndSaysSo) {
  while (list.AddressCount < store::MaxAddresses - 1) Add(Person("Zz", "Filler"));
  store::AppendJournal(list, Person("Abel", "Eins"));
  store::AppendJournal(list, Person("Abel", "Zwei"));
  store::AppendJournal(list, Person("Abel", "Drei"));
  con->Type("j");
  EXPECT_THROW(core::RecoverJournal(list), platform::ScriptExhausted);
  // Untitled window (20, 10) to (60, 18): the two records left over stay in the journal.
  EXPECT_EQ(con->Text(24, 12, 32), "Keine weiteren Einträge möglich!"_cp);
  EXPECT_EQ(con->AttrAt(24, 12), kDialog);
  EXPECT_EQ(con->Text(31, 13, 18), "2 Einträge bleiben"_cp);
  EXPECT_EQ(con->Text(23, 14, 34), "für den nächsten Start im Journal."_cp);
  EXPECT_EQ(con->Text(30, 16, 21), "Weiter mit 'ner Taste");
  EXPECT_EQ(con->AttrAt(30, 16), kAccent);
  EXPECT_EQ(con->CharAt(40, 10), char(0xCD));  // no title
  EXPECT_EQ(con->CharAt(40, 18), char(0xCD));
  tui::CloseAllWindows();

  // The journal still holds all three records, so the same recovery runs again on a fresh, nearly
  // full list. The space after "j" closes the full-list box.
  store::ResetList(list);
  list.Slots[0] = std::make_unique<AddressRecord>(store::HeaderRecord());
  while (list.AddressCount < store::MaxAddresses - 1) Add(Person("Zz", "Filler"));
  con->Type("j ");
  EXPECT_TRUE(core::RecoverJournal(list));
  EXPECT_EQ(list.AddressCount, store::MaxAddresses);
  // "Abel" sorts before every "Zz" filler, so the one record that fit lands in slot 1.
  EXPECT_EQ(list.Slot(1).Vorname.get(), "Eins");
  EXPECT_EQ(list.Slot(2).Name.get(), "Zz");
  // The write of the data file leaves them for the next start, however often it comes.
  for (int write = 0; write < 2; ++write) {
    // Each pass checks that what is kept keeps journal order, Zwei before Drei.
    store::DeleteJournal(list);
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(store::JournalPath(list), bytes));
    auto kept = store::JournalRecords(bytes);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Vorname.get(), "Zwei");
    EXPECT_EQ(kept[1].Vorname.get(), "Drei");
  }
}

TEST_F(Recovery, AJournalWithoutAWholeRecordIsRemovedWithoutAQuestion) {
  // Sizes 0, 100 and one byte short of a record hold no whole record, so the journal is removed
  // without asking.
  for (size_t size : {size_t{0}, size_t{100}, store::kRecordSize - 1}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(platform::ReplaceFileAtomically(store::JournalPath(list), std::string(size, 'x')));
    EXPECT_FALSE(core::RecoverJournal(list));  // the empty key script would throw if it asked
    EXPECT_FALSE(platform::FileExists(store::JournalPath(list)));
    EXPECT_EQ(list.AddressCount, 2);
    EXPECT_FALSE(list.DataModified);
  }
}

TEST_F(Recovery, JournalsOfEndedCopiesJoinThisOneAndThoseOfRunningCopiesStay) {
  // The child exits at once and is reaped, giving a process id known to have ended. Pid 1 in the
  // ".1" name is always running.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  int status = 0;
  ::waitpid(gone, &status, 0);
  const std::string shared = store::JournalPath(list);
  const std::string dead = shared + "." + std::to_string(gone);
  const std::string running = shared + ".1";
  const AddressRecord a = Person("Abel", "Kai"), b = Person("Brandt", "Uwe");
  // Each file holds the record's raw bytes.
  ASSERT_TRUE(platform::ReplaceFileAtomically(dead, std::string(reinterpret_cast<const char*>(&a), sizeof a)));
  ASSERT_TRUE(platform::ReplaceFileAtomically(running, std::string(reinterpret_cast<const char*>(&b), sizeof b)));
  con->Type("j");
  EXPECT_TRUE(core::RecoverJournal(list));
  // Only the ended copy's record joins the list; the running copy's journal is left alone.
  EXPECT_EQ(Names(), "Abel,Meier,Zander,");
  EXPECT_FALSE(platform::FileExists(dead));
  EXPECT_TRUE(platform::FileExists(running));
  // Until the data file is written, this copy's journal holds the record.
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(shared, bytes));
  ASSERT_EQ(store::JournalRecords(bytes).size(), 1u);
  EXPECT_EQ(store::JournalRecords(bytes)[0].Name.get(), "Abel");
}

TEST_F(Recovery, ACopyWritingBesideTheLockHolderKeepsAJournalOfItsOwn) {
  list.DataFileName = dir_ + "/Pelk.DAT";
  store::AppendJournal(list, Person("Abel", "Kai"));  // the lock holder's unsaved work
  // The lock holder: another open of the lock file holds it.
  platform::FileLock holder;
  ASSERT_EQ(holder.Acquire(list.DataFileName), platform::LockResult::Acquired);
  EXPECT_FALSE(core::RecoverJournal(list));  // the empty key script would throw if it asked
  EXPECT_TRUE(store::UsesPrivateJournal());
  EXPECT_EQ(store::JournalPath(list), dir_ + "/Pelk.$$$." + std::to_string(::getpid()));
  store::AppendJournal(list, Person("Brandt", "Uwe"));
  // The save deletes only the private journal, so the holder's shared Pelk.$$$ survives.
  store::DeleteJournal(list);  // this copy's save
  EXPECT_TRUE(platform::FileExists(dir_ + "/Pelk.$$$"));
  // These settings outlive the test, so they are reset here.
  store::UsePrivateJournal(false);
  list.DataFileName.clear();
}

TEST_F(Recovery, TheBoxComesWhenTheJournalFillsTheListExactly) {
  // With two journal records, 2 free slots fill the list exactly and 0 free slots take none, and
  // both show the box. 3 free slots leave one empty and show no box. The expected counts are Max,
  // Max-1 and Max.
  struct Case {
    int free;  // empty slots before the recovery
    bool box;
  };
  for (Case c : {Case{2, true}, Case{3, false}, Case{0, true}}) {
    SCOPED_TRACE(c.free);
    tui::CloseAllWindows();
    store::ResetList(list);
    list.Slots[0] = std::make_unique<AddressRecord>(store::HeaderRecord());
    while (list.AddressCount < store::MaxAddresses - c.free) Add(Person("Zz", "Filler"));
    // This clears whatever journal the previous case left, so each case starts with exactly two
    // records.
    store::DeleteJournal(list);
    store::AppendJournal(list, Person("Abel", "Eins"));
    store::AppendJournal(list, Person("Abel", "Zwei"));
    con->Type("j");
    if (c.box) {
      EXPECT_THROW(core::RecoverJournal(list), platform::ScriptExhausted);  // waits for a key in the box
      EXPECT_EQ(con->Text(24, 12, 32), "Keine weiteren Einträge möglich!"_cp);
    } else {
      EXPECT_TRUE(core::RecoverJournal(list));  // the empty key script would throw in a box
    }
    EXPECT_EQ(list.AddressCount, std::min(store::MaxAddresses, store::MaxAddresses - c.free + 2));
  }
}

TEST_F(Recovery, AJournalLargerThanTheMemoryIsReadOnlyAsFarAsTheListCanTake) {
  const std::string path = store::JournalPath(list);
  {
    // The file starts with one real record.
    std::ofstream f(path, std::ios::binary);
    const AddressRecord r = Person("Abel", "Kai");
    f.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  // resize_file extends the file with zeros, which file systems with sparse files do not store.
  fs::resize_file(path, uintmax_t{1} << 36);  // sparse: 64 GB of zeros behind the record
  con->Type("j ");
  // Recovery reads only as many records as the list still has room for. "j" accepts and the space
  // closes the full-list box.
  EXPECT_TRUE(core::RecoverJournal(list));
  EXPECT_EQ(list.AddressCount, store::MaxAddresses);
  EXPECT_EQ(list.Slot(1).Name.get(), "");  // the zero records sort first
  EXPECT_EQ(con->PendingScript(), 0u);      // the full-list box took the second key
}

TEST_F(Recovery, ReadOnlyCopyLeavesTheOtherCopysJournalAlone) {
  // The journal here belongs to another copy, so a read-only run neither asks, takes records nor
  // deletes it.
  store::AppendJournal(list, Person("Abel", "Kai"));
  list.ReadOnlyMode = true;
  EXPECT_FALSE(core::RecoverJournal(list));
  EXPECT_TRUE(store::JournalExists(list));
  EXPECT_EQ(list.AddressCount, 2);
}

TEST_F(Recovery, TornLastRecordIsNotTakenAndJumpMarksFollowTheSort) {
  AddressRecord marked = Person("Abel", "Kai");
  store::SetJumpMark(marked, 3);
  std::string bytes(reinterpret_cast<const char*>(&marked), sizeof marked);
  // The journal is one whole jump-marked record followed by the first 100 bytes of a second.
  bytes += std::string(reinterpret_cast<const char*>(&marked), 100);
  ASSERT_TRUE(platform::ReplaceFileAtomically(store::JournalPath(list), bytes));
  // An upper-case J accepts just like a lower-case one.
  con->Type("J");
  EXPECT_TRUE(core::RecoverJournal(list));
  EXPECT_EQ(list.AddressCount, 3);
  // Abel sorts to slot 1, and jump mark 3 follows it there.
  EXPECT_EQ(list.JumpMarks[3], 1);
}

}  // namespace
