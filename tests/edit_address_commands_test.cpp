// The commands around the edit form: editing and adding an address (journal,
// log, sorting, SOFORTSICHERN, the place of the address afterwards) and the
// marking of the own address.
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "edit/address_form.h"
#include "platform/cp850.h"
#include "screen/group_stats.h"
#include "store/journal.h"
#include "support/edit_form_fixture.h"
#include "tui/field_editor.h"

namespace {

using namespace platform::literals;
using namespace edittest;

// One stored address record is this many bytes. The journal Pelk.$$$ holds one record per change,
// and Pelk.DAT holds a header record followed by one record per address.
constexpr size_t kRecord = 464;

// A text as a record stores it: its length byte, then the characters.
std::string Counted(const std::string& text) { return std::string(1, char(text.size())) + text; }

// This fixture adds readers for the list slots, which are indexed from 1, for the journal and for
// the log Pelk.LOG.
class AddressCommandsTest : public EditFormTest {
 public:
  std::string NameAt(int i) { return list.Slot(i).Name.get(); }
  std::string Journal() { return ReadFile("Pelk.$$$"); }
  std::string Log() { return ReadFile("Pelk.LOG"); }
  bool LogHas(std::string_view text) { return Log().find(text) != std::string::npos; }
};

TEST_F(AddressCommandsTest, EditSavedIsLoggedJournaledSortedAndShown) {
  // The keys are queued before EditAddress runs. Typing as the first key of a field replaces its
  // content, so aaa replaces Rarir.
  SetList({{"Meier", "Hans"}, {"Rarir", "Rudi"}, {"Zander", "Zora"}});
  list.CurrentIndex = 2;
  Type("aaa");
  Press({kAltS});
  edit::EditAddress(list);
  // Capitalised, sorted to the front, made current and shown in the screen colour.
  EXPECT_EQ(NameAt(1), "Aaa");
  EXPECT_EQ(NameAt(2), "Meier");
  EXPECT_EQ(NameAt(3), "Zander");
  EXPECT_EQ(list.CurrentIndex, 1);
  // Column 9 of row 2 inside the address window is the Name field.
  EXPECT_EQ(Inside(9, 2, 4), "Aaa ");
  EXPECT_EQ(InsideAttr(9, 2), 0x1F);
  EXPECT_TRUE(list.DataModified);
  // The log line holds the command word, the new name and the first name, and ends with CR LF.
  EXPECT_TRUE(LogHas(std::string("│ Bearbeite Aaa Rudi"_cp) + "\r\n"));
  // One journal record: the edited address.
  const std::string j = Journal();
  // The journal holds exactly one record, and it begins with the length byte 3 followed by Aaa.
  ASSERT_EQ(j.size(), kRecord);
  EXPECT_EQ(j.substr(0, 4), Counted("Aaa"));
  // SOFORTSICHERN is off: no data file.
  EXPECT_FALSE(FileExists("Pelk.DAT"));
  // Row 24 shows the main key bar again after the form closes.
  EXPECT_EQ(con->Text(2, 24, 6), "1Hilfe");
}

TEST_F(AddressCommandsTest, EditDiscardedOrUnchangedLeavesNoTrace) {
  struct Case {
    const char* name;
    void (*keys)(AddressCommandsTest&);
  };
  // These are three ways of leaving without a stored change: Esc on an untouched form, Alt-S after
  // only moving between fields, and Esc on a changed form answered with N. None may change,
  // journal, log or move the list.
  const Case cases[] = {
      {"Esc unchanged", [](AddressCommandsTest& t) { t.Press({kEsc}); }},
      {"Alt-S unchanged", [](AddressCommandsTest& t) { t.Press({kTab, kAltS}); }},
      {"changed, Esc, N", [](AddressCommandsTest& t) {
         t.Type("Xaver");
         t.Press({kTab});
         t.Type("Bert");
         t.Press({kEsc});
         t.Type("N");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from Fresh and a new list, so one case's keys and files cannot affect the
    // next.
    Fresh();
    SetList({{"Meier", "Hans"}, {"Rarir", "Rudi"}});
    list.CurrentIndex = 2;
    c.keys(*this);
    edit::EditAddress(list);
    EXPECT_EQ(NameAt(2), "Rarir");
    EXPECT_EQ(list.Slot(2).Vorname.get(), "Rudi");
    EXPECT_EQ(list.CurrentIndex, 2);
    EXPECT_FALSE(list.DataModified);
    EXPECT_EQ(Journal(), "");
    EXPECT_FALSE(LogHas("Bearbeite"));
    EXPECT_EQ(Inside(9, 2, 6), "Rarir ");
    EXPECT_EQ(InsideAttr(9, 2), 0x1F);
  }
}

TEST_F(AddressCommandsTest, EditWithSofortsichernWritesTheDataFile) {
  // With SOFORTSICHERN on, a saved edit writes Pelk.DAT at once and DataModified ends false.
  core::TheConfig().SOFORTSICHERN = true;
  SetList({{"Meier", "Hans"}, {"Rarir", "Rudi"}});
  list.CurrentIndex = 2;
  Press({kTab});
  Type("Ruth");
  Press({kAltS});
  edit::EditAddress(list);
  EXPECT_FALSE(list.DataModified);
  const std::string data = ReadFile("Pelk.DAT");
  ASSERT_EQ(data.size(), 3 * kRecord);  // header and two addresses
  // The edited address is the second record after the header, at 2 * 464. Bytes 0..30 hold the
  // Name field's length byte and 30 characters, so the first name starts at byte 31 with length
  // byte 4 and Ruth.
  EXPECT_EQ(data.substr(2 * kRecord + 31, 5), Counted("Ruth"));
  // A successful write deletes the journal.
  EXPECT_FALSE(FileExists("Pelk.$$$"));
  EXPECT_TRUE(LogHas(std::string("│ Bearbeite Rarir Ruth"_cp)));
}

TEST_F(AddressCommandsTest, SofortsichernInReadOnlyModeKeepsTheChangePending) {
  // A write that does not happen must not leave the change unmarked.
  for (void (*command)(store::AddressList&) : {edit::EditAddress, edit::NewAddress}) {
    Fresh();
    core::TheConfig().SOFORTSICHERN = true;
    SetList({{"Meier", "Hans"}});
    list.ReadOnlyMode = true;
    Type("Ruth");
    Press({kAltS});
    // Both commands get the same keys. Under EditAddress, Ruth replaces Meier; under NewAddress,
    // it becomes the name of a new address.
    command(list);
    EXPECT_TRUE(list.DataModified);
    EXPECT_FALSE(FileExists("Pelk.DAT"));
  }
}

TEST_F(AddressCommandsTest, AfterEditTheFirstAddressWithThatPrefixBecomesCurrent) {
  // Meier+Hans comes first and begins with the edited Meierh+Ans.
  SetList({{"Meier", "Hans"}, {"Rarir", "Rudi"}});
  list.CurrentIndex = 2;
  Type("Meierh");
  Press({kTab});
  Type("Ans");
  Press({kAltS});
  edit::EditAddress(list);
  // Sorting puts the edited address at 2, after Meier, yet the current index ends at 1.
  EXPECT_EQ(NameAt(1), "Meier");
  EXPECT_EQ(NameAt(2), "Meierh");
  EXPECT_EQ(list.CurrentIndex, 1);
}

TEST_F(AddressCommandsTest, EditedAddressOutsideTheGroupSelectionStaysCurrent) {
  SetList({{"Meier", "Hans", 0x2}, {"Rarir", "Rudi", 0x0}});
  // Bit 0x2 selects group 2, and Rarir's group mask is 0.
  list.GroupFilter = 0x2;  // group 2 only; Rarir is not in it
  list.CurrentIndex = 2;
  Press({kTab});
  Type("Ruth");
  Press({kAltS});
  edit::EditAddress(list);
  // The edited address stays current although the selection excludes it, and its new first name
  // shows in row 3.
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(list.Slot(2).Vorname.get(), "Ruth");
  EXPECT_EQ(Inside(9, 3, 5), "Ruth ");
}

// The own address starts at index 1. Renamed to Zorro, it sorts last, and OwnAddressIndex must
// follow it to 2.
TEST_F(AddressCommandsTest, EditRefreshesTheOwnAddressIndex) {
  SetList({{"Meier", "Hans", 0, true}, {"Rarir", "Rudi"}});
  list.CurrentIndex = 1;
  Type("Zorro");  // the own address moves to the end
  Press({kAltS});
  edit::EditAddress(list);
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(list.OwnAddressIndex, 2);
}

TEST_F(AddressCommandsTest, NewAddressSavedIsInsertedInOrder) {
  SetList({{"Meier", "Hans"}, {"Zander", "Zora"}});
  // The group counts are computed first, so the update made by NewAddress can be checked
  // afterwards.
  screen::ComputeAllGroupStats(list);
  // Typed in lower case, müller is capitalised to Müller and sorts between Meier and Zander.
  Type(std::string("müller"_cp));
  Press({kTab});
  Type("max");
  Press({kAltS});
  edit::NewAddress(list);
  ASSERT_EQ(list.AddressCount, 3);
  EXPECT_EQ(NameAt(1), "Meier");
  EXPECT_EQ(NameAt(2), std::string("Müller"_cp));
  EXPECT_EQ(NameAt(3), "Zander");
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(store::GetGruppen(list.Slot(2)), 0u);  // all groups: member of none
  EXPECT_TRUE(list.DataModified);
  EXPECT_TRUE(LogHas(std::string("│ Neue Adresse Müller Max"_cp) + "\r\n"));
  EXPECT_EQ(Journal().size(), kRecord);
  EXPECT_EQ(Inside(9, 2, 7), std::string("Müller "_cp));
  EXPECT_EQ(InsideAttr(9, 2), 0x1F);
  // Entry 10 goes with filter bit 0x200; with no filter set it counts all three addresses, and its
  // last index is 3.
  EXPECT_EQ(screen::GroupStats[10].count, 3);
  EXPECT_EQ(screen::GroupStats[10].last, 3);
}

TEST_F(AddressCommandsTest, NewAddressBeforeTheOwnAddressShowsTheRightCounter) {
  SetList({{"Meier", "Hans"}, {"Zander", "Zora", 0, true}});
  Type("Neu");
  Press({kAltS});
  edit::NewAddress(list);
  // Neu is inserted before Zander, so it lands at 2 and pushes the own address from 2 to 3.
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_EQ(list.OwnAddressIndex, 3);
  // Counter at column 64 of row 18: "   2/   3", no asterisk for the new one.
  EXPECT_EQ(con->Text(64, 18, 9), "   2/   3");
}

TEST_F(AddressCommandsTest, NewAddressJoinsTheSelectedGroups) {
  SetList({{"Meier", "Hans", 0x4}, {"Zander", "Zora"}});
  list.GroupFilter = 0x4 | 0x10;  // groups 3 and 5
  screen::ComputeAllGroupStats(list);
  Type("Aal");
  Press({kAltS});
  edit::NewAddress(list);
  EXPECT_EQ(list.CurrentIndex, 1);
  // Bits 0x4 and 0x10 are copied into the record as 0x14, and Aal sorts first. Group 3 now counts
  // Aal and Meier at 1 and 2; group 5 counts Aal alone.
  EXPECT_EQ(store::GetGruppen(list.Slot(1)), 0x14u);
  EXPECT_EQ(screen::GroupStats[3].count, 2);
  EXPECT_EQ(screen::GroupStats[3].first, 1);
  EXPECT_EQ(screen::GroupStats[3].last, 2);
  EXPECT_EQ(screen::GroupStats[5].count, 1);
}

TEST_F(AddressCommandsTest, NewAddressNeverStoresTheAllGroupsBit) {
  struct Case {
    uint32_t filter, gruppen;
  };
  // The group manager can select the tenth entry together with others.
  const Case cases[] = {{0x200, 0}, {0x202, 0x2}, {0x3FF, 0x1FF}, {0x100, 0x100}};
  // Bit 0x200 is dropped and every lower bit is kept. So 0x200 gives 0, 0x202 gives 0x2, 0x3FF
  // gives 0x1FF, and 0x100 stays 0x100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    Fresh();
    SetList({{"Meier", "Hans", 0x2}, {"Zander", "Zora"}});
    list.GroupFilter = c.filter;
    screen::ComputeAllGroupStats(list);
    Type("Aal");
    Press({kAltS});
    edit::NewAddress(list);
    ASSERT_EQ(list.CurrentIndex, 1);
    EXPECT_EQ(store::GetGruppen(list.Slot(1)), c.gruppen);
    // The journal holds it the same way (Gruppen at offset 460, little-endian).
    const std::string j = Journal();
    ASSERT_EQ(j.size(), kRecord);
    // Byte 460 holds the low byte and 461 the high byte. For 0x1FF these are 0xFF and 0x01; bytes
    // 462 and 463 must stay zero.
    EXPECT_EQ(uint8_t(j[460]), c.gruppen & 0xFF);
    EXPECT_EQ(uint8_t(j[461]), c.gruppen >> 8);
    EXPECT_EQ(j.substr(462, 2), std::string(2, '\0'));
    // The selected groups are counted again.
    if (c.filter & 0x200) {
      // With bit 0x200 selected, entry 10 counts all three addresses.
      EXPECT_EQ(screen::GroupStats[10].count, 3);
    }
    // When the stored mask includes group 2, that group counts Aal and Meier.
    if (c.gruppen & 0x2) {
      EXPECT_EQ(screen::GroupStats[2].count, 2);
    }
  }
}

TEST_F(AddressCommandsTest, NewAddressLeftEmptyIsDroppedWithoutAQuestion) {
  SetList({{"Meier", "Hans"}, {"Zander", "Zora"}});
  list.CurrentIndex = 2;
  // The form shows the empty record in the edit colour.
  std::string nameCells;
  uint8_t nameAttr = 0;
  // The console calls onRead when a key is read. Only the first call records the name field, so
  // the snapshot shows the form as first drawn.
  con->onRead = [&] {
    if (nameCells.empty()) {
      nameCells = Inside(9, 2, 30);
      nameAttr = InsideAttr(9, 2);
    }
  };
  // Esc with nothing typed leaves the new form at once. There is no question and no beep, and no
  // third slot stays behind.
  Press({kEsc});
  const int beeps = con->beeps();
  edit::NewAddress(list);
  EXPECT_EQ(nameCells, std::string(30, ' '));
  EXPECT_EQ(nameAttr, 0x0F);
  EXPECT_EQ(con->beeps(), beeps);
  EXPECT_EQ(list.AddressCount, 2);
  // Slot 3 would have held the new address; it must be empty again.
  EXPECT_EQ(list.Slots[3], nullptr);
  EXPECT_EQ(list.CurrentIndex, 2);
  EXPECT_FALSE(list.DataModified);
  EXPECT_EQ(Journal(), "");
  EXPECT_FALSE(LogHas("Neue Adresse"));
  EXPECT_EQ(Inside(9, 2, 7), "Zander ");
  EXPECT_EQ(InsideAttr(9, 2), 0x1F);
}

// A typed name discarded with N leaves the count, the current address and the journal as before.
TEST_F(AddressCommandsTest, NewAddressTypedThenDiscarded) {
  SetList({{"Meier", "Hans"}});
  Type("Neu");
  Press({kEsc});
  Type("N");
  edit::NewAddress(list);
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(Journal(), "");
}

TEST_F(AddressCommandsTest, NewAddressNeedsAName) {
  SetList({{"Meier", "Hans"}});
  Press({kTab});
  Type("Vorname");
  // Closing the message returns to the Name field, so the next typed text becomes the name while
  // the first name is kept.
  Press({kAltS});  // the name message
  CloseBox();
  Type("Name");
  Press({kAltS});
  edit::NewAddress(list);
  ASSERT_EQ(list.AddressCount, 2);
  EXPECT_EQ(NameAt(2), "Name");
  EXPECT_EQ(list.Slot(2).Vorname.get(), "Vorname");
}

TEST_F(AddressCommandsTest, NewAddressWithSofortsichern) {
  core::TheConfig().SOFORTSICHERN = true;
  SetList({{"Meier", "Hans"}});
  Type("Aal");
  Press({kAltS});
  edit::NewAddress(list);
  EXPECT_FALSE(list.DataModified);
  const std::string data = ReadFile("Pelk.DAT");
  ASSERT_EQ(data.size(), 3 * kRecord);
  EXPECT_EQ(data.substr(kRecord, 4), Counted("Aal"));
  EXPECT_FALSE(FileExists("Pelk.$$$"));
}

// With an empty list, CurrentIndex 0 means no address, and the first new address becomes number 1.
TEST_F(AddressCommandsTest, NewAddressInAnEmptyList) {
  SetList({});
  list.CurrentIndex = 0;
  Type("Erste");
  Press({kAltS});
  edit::NewAddress(list);
  EXPECT_EQ(list.AddressCount, 1);
  EXPECT_EQ(list.CurrentIndex, 1);
  EXPECT_EQ(NameAt(1), "Erste");
}

TEST_F(AddressCommandsTest, MarkOwnAddress) {
  struct Case {
    tui::Language lang;
    std::string keys;
    bool marked;
  };
  // J and j answer yes in German, and J counts in English too. Y and x are ignored in German until
  // N answers no. Esc also answers no.
  const Case cases[] = {
      {tui::Language::German, "J", true},    {tui::Language::German, "j", true},
      {tui::Language::German, "YxN", false}, {tui::Language::German, std::string(1, char(keys::kEsc)), false},
      {tui::Language::English, "y", true},   {tui::Language::English, "J", true},
      {tui::Language::English, "n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Fresh();
    tui::SetLanguage(c.lang);
    SetList({{"Meier", "Hans", 0, true}, {"Rarir", "Rudi"}, {"Zander", "Zora"}});
    list.CurrentIndex = 3;
    std::string row16, row18, corners;
    // The snapshot is taken at the first key read, while the question box is open.
    con->onRead = [&] {
      if (row16.empty()) {
        row16 = con->Text(11, 16, 59);
        row18 = con->Text(11, 18, 59);
        corners = std::string{con->CharAt(10, 14), con->CharAt(70, 20)};
      }
    };
    Type(c.keys);
    const int beeps = con->beeps();
    // The question beeps exactly once. On yes, the own-address mark moves from address 1 to
    // address 3, the current one; on no, address 1 keeps it.
    EXPECT_EQ(edit::MarkOwnAddress(list), c.marked);
    EXPECT_EQ(con->beeps() - beeps, 1);
    EXPECT_EQ(store::IsOwnAddress(list.Slot(1)), !c.marked);
    EXPECT_FALSE(store::IsOwnAddress(list.Slot(2)));
    EXPECT_EQ(store::IsOwnAddress(list.Slot(3)), c.marked);
    // The box corners at (10,14) and (70,20) must be the double-frame corner characters.
    EXPECT_EQ(corners, std::string({char(0xC9), char(0xBC)}));
    const bool en = c.lang == tui::Language::English;
    EXPECT_NE(row16.find(en ? "Shall this address be marked as your \"own address\"?"
                            : "Soll diese Adresse als \"eigene Adresse\" markiert werden ?"),
              std::string::npos)
        << row16;
    EXPECT_NE(row18.find(en ? "[Y]es [N]o" : "[J]a [N]ein"), std::string::npos) << row18;
    // Afterwards only the address window is open and every queued key has been used.
    EXPECT_EQ(tui::WindowDepth(), 1);
    EXPECT_EQ(con->PendingScript(), 0u);
  }
}

}  // namespace
