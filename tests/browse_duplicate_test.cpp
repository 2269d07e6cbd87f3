// Alt-K: the copy of the current address without memo file, own-address bit
// and jump mark, sorted in beside the address it was made from, with its log
// line and info box; refused in read-only mode and with a full list.
#include <gtest/gtest.h>

#include "browse/duplicate_address.h"
#include "browse_fixture.h"

using namespace platform::literals;

namespace {

using namespace browsetest;

class DuplicateTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    SetList({{"Adam"}, {"Meier", "Hans", 0x4}, {"Zorn"}});
    store::AddressRecord& r = Rec(2);
    r.MemoDatei.assign_clean("MEIER.TXT");
    store::SetJumpMark(r, 2);
    store::SetOwnAddress(r, true);
    r.Ort.assign_clean("Freiburg");
    List().JumpMarks[2] = 2;
    List().OwnAddressIndex = 2;
    List().CurrentIndex = 2;
    MainScreen();
    // What the info box shows while it pauses.
    con->onFlush = [this] {
      if (con->RowText(10).find("[ad+ad=2ad]") != std::string::npos) boxText = con->RowText(12);
    };
  }
  // Index of the copy: the other address named Meier.
  int Copy() {
    for (int i = 1; i <= List().AddressCount; ++i)
      if (Rec(i).Name.view() == "Meier" && store::JumpMarkOf(Rec(i)) == 0) return i;
    return 0;
  }
  int Original() {
    for (int i = 1; i <= List().AddressCount; ++i)
      if (Rec(i).Name.view() == "Meier" && store::JumpMarkOf(Rec(i)) == 2) return i;
    return 0;
  }
  std::string boxText;
};

TEST_F(DuplicateTest, CopyHasNoMemoNoMarkAndSitsNextToItsOriginal) {
  const int64_t before = platform::NowMs();
  browse::DuplicateAddress(List());
  ASSERT_EQ(List().AddressCount, 4);
  const int copy = Copy(), original = Original();
  ASSERT_NE(copy, 0);
  ASSERT_NE(original, 0);
  EXPECT_EQ(std::abs(copy - original), 1);
  EXPECT_EQ(Rec(1).Name.view(), "Adam");
  EXPECT_EQ(Rec(4).Name.view(), "Zorn");
  // The copy: every field but the memo and the Kennung.
  EXPECT_EQ(Rec(copy).Vorname.view(), "Hans");
  EXPECT_EQ(Rec(copy).Ort.view(), "Freiburg");
  EXPECT_EQ(store::GetGruppen(Rec(copy)), 0x4u);
  EXPECT_TRUE(Rec(copy).MemoDatei.empty());
  EXPECT_EQ(Rec(copy).Kennung, 0);
  // The original keeps both.
  EXPECT_EQ(Rec(original).MemoDatei.view(), "MEIER.TXT");
  EXPECT_TRUE(store::IsOwnAddress(Rec(original)));
  EXPECT_EQ(List().JumpMarks[2], original);
  EXPECT_EQ(List().OwnAddressIndex, original);
  EXPECT_TRUE(List().DataModified);
  // The copy joins the group statistics of its original.
  EXPECT_EQ(screen::GroupStats[3].count, 2);
  EXPECT_EQ(screen::GroupStats[10].count, 4);
  // The current index stays; the frame counts the new address.
  EXPECT_EQ(List().CurrentIndex, 2);
  EXPECT_EQ(con->Text(64, 18, 9), List().CurrentIndex == original ? "   2*   4" : "   2/   4");
  // Log line and info box.
  EXPECT_NE(LogText().find("│ Adresse kopiert Meier Hans"_cp), std::string::npos);
  EXPECT_NE(boxText.find("Addresse kopiert"), std::string::npos) << boxText;
  EXPECT_EQ(platform::NowMs() - before, 600);
  EXPECT_EQ(tui::WindowDepth(), 1);
}

TEST_F(DuplicateTest, InfoBoxPlaceAndEnglishText) {
  tui::SetLanguage(tui::Language::English);
  con->onFlush = [this] {
    if (con->RowText(10).find("[ad+ad=2ad]") != std::string::npos) {
      boxText = con->RowText(12);
      EXPECT_EQ(uint8_t(con->CharAt(25, 10)), 0xC9);
      EXPECT_EQ(uint8_t(con->CharAt(55, 14)), 0xBC);
      EXPECT_EQ(con->AttrAt(40, 12), kAccent);
    }
  };
  browse::DuplicateAddress(List());
  EXPECT_NE(boxText.find("Address doubled"), std::string::npos) << boxText;
}

TEST_F(DuplicateTest, RefusedInReadOnlyModeAndWithAFullList) {
  List().ReadOnlyMode = true;
  EXPECT_THROW(browse::DuplicateAddress(List()), platform::ScriptExhausted);
  EXPECT_NE(con->Dump().find("[Read-Only, remeber?]"), std::string::npos);
  EXPECT_EQ(List().AddressCount, 3);
  EXPECT_FALSE(List().DataModified);

  tui::CloseAllWindows();
  List().ReadOnlyMode = false;
  SetNumberedList(store::MaxAddresses);
  List().CurrentIndex = 5;
  MainScreen();
  EXPECT_THROW(browse::DuplicateAddress(List()), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(12).find("Keine weiteren Einträge möglich!"_cp), std::string::npos);
  EXPECT_EQ(con->beeps(), 2);
  EXPECT_EQ(List().AddressCount, store::MaxAddresses);
  EXPECT_FALSE(List().DataModified);
  EXPECT_EQ(LogText().find("kopiert"), std::string::npos);
}

}  // namespace
