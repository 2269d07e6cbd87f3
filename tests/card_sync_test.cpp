// Two-way sync with a vdir, on an in-memory directory: each side's changes,
// conflicts and deletions, and a second sync that has nothing left to do.
#include <gtest/gtest.h>

#include <map>

#include "card/mapping.h"
#include "card/sync.h"
#include "card/uid.h"
#include "card_fixture.h"

namespace {

using cardtest::Record;

struct World {
  std::unique_ptr<store::AddressList> list;
  card::State state;
  std::map<std::string, std::string> dir;  // file name -> bytes
  card::Labels labels = card::DefaultLabels();

  // Plans one sync and applies it as the program would. Writes and deletes go into the map, and
  // the returned state replaces the old one, so the next Sync starts from what this one left.
  card::SyncPlan Sync() {
    std::vector<card::VdirFile> files;
    // Map order hands PlanSync the files sorted by name.
    for (const auto& [name, bytes] : dir) files.push_back({name, bytes});
    card::SyncPlan plan = card::PlanSync(*list, state, labels, files);
    for (const card::VdirFile& w : plan.writes) dir[w.name] = w.bytes;
    for (const std::string& name : plan.deletes) dir.erase(name);
    state = plan.state;
    return plan;
  }

  // Returns the 1-based slot of the first address whose Name equals the name converted by Cp, or 0
  // when there is none.
  int Find(const std::string& nameUtf8) const {
    for (int32_t i = 1; i <= list->AddressCount; ++i)
      if (list->Slot(i).Name.view() == cardtest::Cp(nameUtf8)) return i;
    return 0;
  }
  // The file that holds the card with this line.
  std::string FileWith(const std::string& line) const {
    for (const auto& [name, bytes] : dir)
      if (bytes.find(line) != std::string::npos) return name;
    return "";
  }
  // A change made on the server side: one line of a file replaced.
  void EditFile(const std::string& name, const std::string& from, const std::string& to) {
    std::string& bytes = dir.at(name);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
  }
  // A sync right after a sync must find both sides matching the saved state and do nothing.
  void ExpectSettled() {
    const card::SyncPlan again = Sync();
    EXPECT_TRUE(again.writes.empty());
    EXPECT_TRUE(again.deletes.empty());
    EXPECT_FALSE(again.listChanged);
    EXPECT_TRUE(again.conflicts.empty());
  }
};

// The starting point for most tests: three addresses, two of them sharing a name with different
// numbers, synced once into an empty directory.
World Synced() {
  World w;
  // The marks and the memo file name are set so a later test can check that they survive an update
  // from the directory.
  w.list = cardtest::List({Record({.name = "Müller", .vorname = "Hans", .tel1 = "089 1", .email = "h@x.de", .kennung = 0x05,
                                   .memo = "MUELLER.TXT"}),
                           Record({.name = "Schmidt", .vorname = "Eva", .tel1 = "030 2"}),
                           Record({.name = "Schmidt", .vorname = "Eva", .tel1 = "040 3"})});
  const card::SyncPlan first = w.Sync();
  // One file goes out per address, and one state entry is kept per address. The list itself is not
  // changed.
  EXPECT_EQ(first.toDir, 3);
  EXPECT_EQ(w.dir.size(), 3u);
  EXPECT_EQ(w.state.entries.size(), 3u);
  EXPECT_FALSE(first.listChanged);
  return w;
}

TEST(CardSync, FirstSyncWritesEverythingAndASecondHasNothingToDo) {
  World w = Synced();
  w.ExpectSettled();
}

TEST(CardSync, ChangeInPelkRewritesItsFile) {
  World w = Synced();
  const std::string file = w.FileWith("TEL;TYPE=VOICE:030 2");
  // Find returns the first Schmidt, the one holding 030 2, so its file is the one expected to
  // change.
  w.list->Slot(w.Find("Schmidt")).Telefon1.assign_clean("030 99");
  // The other Schmidt (same name) must keep its own file.
  const std::string other = w.FileWith("TEL;TYPE=VOICE:040 3");
  const card::SyncPlan plan = w.Sync();
  EXPECT_EQ(plan.toDir, 1);
  EXPECT_FALSE(plan.listChanged);
  ASSERT_EQ(w.FileWith("TEL;TYPE=VOICE:030 99"), file);
  EXPECT_EQ(w.FileWith("TEL;TYPE=VOICE:040 3"), other);
  w.ExpectSettled();
}

TEST(CardSync, ChangeInTheDirectoryUpdatesTheAddressAndKeepsMarksAndMemo) {
  World w = Synced();
  w.EditFile(w.FileWith("089 1"), "TEL;TYPE=VOICE:089 1", "TEL;TYPE=VOICE:089 777");
  const card::SyncPlan plan = w.Sync();
  EXPECT_EQ(plan.fromDir, 1);
  ASSERT_EQ(plan.changed.size(), 1u);
  const store::AddressRecord& r = w.list->Slot(w.Find("Müller"));
  EXPECT_EQ(r.Telefon1.view(), "089 777");
  // The marks and the memo file name do not come from the card, so they stay as they were.
  EXPECT_EQ(r.Kennung, 0x05);
  EXPECT_EQ(r.MemoDatei.view(), "MUELLER.TXT");
  EXPECT_EQ(w.list->AddressCount, 3);
  w.ExpectSettled();
}

TEST(CardSync, ChangeOnBothSidesKeepsBoth) {
  World w = Synced();
  const std::string file = w.FileWith("089 1");
  w.EditFile(file, "TEL;TYPE=VOICE:089 1", "TEL;TYPE=VOICE:089 SERVER");
  w.list->Slot(w.Find("Müller")).Telefon1.assign_clean("089 PELK");
  const card::SyncPlan plan = w.Sync();
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_EQ(plan.conflicts[0], "Müller Hans");
  // After a conflict both versions are kept. The server's version becomes a fourth address whose
  // User0 starts with kConflictNote.
  EXPECT_EQ(w.list->AddressCount, 4);
  int pelk = 0, server = 0;
  for (int32_t i = 1; i <= w.list->AddressCount; ++i) {
    const store::AddressRecord& r = w.list->Slot(i);
    if (r.Telefon1.view() == "089 PELK") ++pelk;
    if (r.Telefon1.view() == "089 SERVER") {
      ++server;
      EXPECT_EQ(r.User0.view().substr(0, card::kConflictNote.size()), card::kConflictNote);
    }
  }
  EXPECT_EQ(pelk, 1);
  EXPECT_EQ(server, 1);
  // Pelk's version went out into the same file, the server's as a new one.
  EXPECT_EQ(w.FileWith("089 PELK"), file);
  EXPECT_NE(w.FileWith("089 SERVER"), "");
  // The fourth address got its own file: 3 + 1 = 4.
  EXPECT_EQ(w.dir.size(), 4u);
  w.ExpectSettled();
}

TEST(CardSync, DeletionsFollowWhenTheOtherSideIsUnchanged) {
  World w = Synced();
  // Deleted on the server.
  w.dir.erase(w.FileWith("089 1"));
  card::SyncPlan plan = w.Sync();
  EXPECT_EQ(plan.removedInPelk, 1);
  ASSERT_EQ(plan.deleted.size(), 1u);
  EXPECT_EQ(plan.deleted[0].Telefon1.view(), "089 1");
  // The address is removed from Pelk only because it had not changed there since the last sync.
  EXPECT_EQ(w.Find("Müller"), 0);
  // Deleted in Pelk.
  w.list->CurrentIndex = w.Find("Schmidt");
  // Copied into a string before the removal, since afterwards the slot can hold another address.
  const std::string phone(w.list->Slot(w.list->CurrentIndex).Telefon1.view());
  store::RemoveCurrentAddress(*w.list);
  plan = w.Sync();
  EXPECT_EQ(plan.removedInDir, 1);
  EXPECT_EQ(w.FileWith("TEL;TYPE=VOICE:" + phone), "");
  // One removal on each side leaves 3 - 1 - 1 = 1 file.
  EXPECT_EQ(w.dir.size(), 1u);
  w.ExpectSettled();
}

TEST(CardSync, AChangeWinsOverADeletion) {
  World w = Synced();
  // Changed on the server, deleted in Pelk: it comes back.
  w.EditFile(w.FileWith("089 1"), "089 1", "089 2");
  w.list->CurrentIndex = w.Find("Müller");
  store::RemoveCurrentAddress(*w.list);
  card::SyncPlan plan = w.Sync();
  // The changed card is brought back as a new address rather than staying deleted.
  EXPECT_EQ(plan.added, 1);
  ASSERT_NE(w.Find("Müller"), 0);
  EXPECT_EQ(w.list->Slot(w.Find("Müller")).Telefon1.view(), "089 2");
  // Changed in Pelk, deleted on the server: it goes out again.
  w.list->Slot(w.Find("Müller")).Telefon1.assign_clean("089 3");
  w.dir.erase(w.FileWith("089 2"));
  plan = w.Sync();
  EXPECT_EQ(plan.toDir, 1);
  EXPECT_NE(w.FileWith("089 3"), "");
  w.ExpectSettled();
}

TEST(CardSync, NewFilesComeInAndUnreadableOnesChangeNothing) {
  World w = Synced();
  w.dir["new.vcf"] = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:server-1\r\nN:Neu;Nina;;;\r\nEMAIL:n@x.de\r\nEND:VCARD\r\n";
  w.dir["broken.vcf"] = "this is no vcard";
  const card::SyncPlan plan = w.Sync();
  EXPECT_EQ(plan.added, 1);
  // The unreadable file is only named as a problem. It is neither deleted nor rewritten.
  ASSERT_EQ(plan.problems.size(), 1u);
  EXPECT_EQ(plan.problems[0], "broken.vcf");
  ASSERT_NE(w.Find("Neu"), 0);
  // FindUid gives an index of 0 or more when the UID is in the state.
  EXPECT_EQ(card::FindUid(w.state, "server-1") >= 0, true);
  EXPECT_EQ(w.dir.at("broken.vcf"), "this is no vcard");
  // Pelk keeps the server's UID for the new address.
  const card::UidAssignment uids = card::AssignUids(*w.list, w.state);
  EXPECT_EQ(uids.uid[size_t(w.Find("Neu"))], "server-1");
}

// A first sync with no saved state, into a directory that already holds cards.
TEST(CardSync, FirstSyncMeetsTheSamePersonOnTheServer) {
  World w;
  w.list = cardtest::List({Record({.name = "Meier", .vorname = "Udo", .tel1 = "1"}),
                           Record({.name = "Kunz", .vorname = "Ina", .tel1 = "2"})});
  // Meier exactly as Pelk would write it, Kunz with another number.
  w.dir["a.vcf"] = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nN:Meier;Udo;;;\r\nTEL;TYPE=VOICE:1\r\nEND:VCARD\r\n";
  w.dir["b.vcf"] = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:b\r\nN:Kunz;Ina;;;\r\nTEL:9\r\nEND:VCARD\r\n";
  const card::SyncPlan plan = w.Sync();
  // Meier matches exactly and is taken as the same address, so nothing is added. Kunz differs in
  // its number and becomes a conflict, which keeps both numbers as two addresses.
  EXPECT_EQ(plan.added, 0);
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_EQ(plan.conflicts[0], "Kunz Ina");
  EXPECT_EQ(w.list->AddressCount, 3);  // Meier once, Kunz twice (both numbers kept)
  // a.vcf and b.vcf are joined by one new file for the extra Kunz.
  EXPECT_EQ(w.dir.size(), 3u);
  w.ExpectSettled();
}

}  // namespace
