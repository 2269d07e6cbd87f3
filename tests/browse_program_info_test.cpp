// F9: the two pages of the program information, Esc on the first page, an
// extended key counting as any other key, the key bars around it.
#include <gtest/gtest.h>

#include "browse/program_info.h"
#include "browse_fixture.h"

using namespace platform::literals;

namespace {

using namespace browsetest;
using testkeys::Plain;

// The window: OpenCenteredWindow(60, 17) is columns 10..70, rows 4..21; its
// line n is absolute row 4 + n.
class ProgramInfoTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    SetList({{"Adam"}});
    MainScreen();
  }
  std::string Line(int n) const {
    std::string s = Trimmed(11, 4 + n, 59);
    return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
  }
  // Centred in the 59 columns of the inside, as WriteCentered places it.
  void ExpectCentred(int n, std::string_view text) const {
    const int start = 11 + (58 / 2 + 1) - int(text.size()) / 2 - 1;
    EXPECT_EQ(con->Text(start, 4 + n, int(text.size())), text) << "line " << n;
  }
};

TEST_F(ProgramInfoTest, FirstPageInBothLanguages) {
  EXPECT_THROW(browse::ProgramInformation(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(4).find("[Programm Information]"), std::string::npos);
  EXPECT_EQ(uint8_t(con->CharAt(10, 4)), 0xC9);
  EXPECT_EQ(uint8_t(con->CharAt(70, 21)), 0xBC);
  ExpectCentred(2, "Pelk Adressen Verwaltung");
  ExpectCentred(6, "Compiliert am 16.05.2001");
  ExpectCentred(15, "»Winners don't use M$ products«"_cp);
  EXPECT_EQ(con->AttrAt(40, 6), kDialog);
  for (int n : {4, 5, 8, 9, 10, 11, 12, 13}) EXPECT_NE(Line(n), "") << n;
  for (int n : {1, 3, 7, 14, 16}) EXPECT_EQ(Line(n), "") << n;
  EXPECT_NE(con->RowText(24).find("Taste weiter Esc zurück"_cp), std::string::npos);

  tui::CloseAllWindows();
  tui::SetLanguage(tui::Language::English);
  MainScreen();
  EXPECT_THROW(browse::ProgramInformation(), platform::ScriptExhausted);
  EXPECT_NE(con->RowText(4).find("[Program information]"), std::string::npos);
  ExpectCentred(2, "Pelk Address Manager");
  ExpectCentred(6, "Date of compilation 16.05.2001");
  ExpectCentred(15, "»Winners don't use M$ products«"_cp);
  EXPECT_NE(con->RowText(24).find("Space continue Esc exit"), std::string::npos);
}

TEST_F(ProgramInfoTest, EscOnTheFirstPageNeverShowsTheSecond) {
  Keys({testkeys::kEsc});
  browse::ProgramInformation();
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
  EXPECT_EQ(con->PendingScript(), 1u);  // only the pause after Esc: no key read for a second page
}

TEST_F(ProgramInfoTest, AnyOtherKeyShowsTheSecondPageAndAnyKeyThenCloses) {
  Keys({testkeys::kDown});  // an extended key counts as any other key
  EXPECT_THROW(browse::ProgramInformation(), platform::ScriptExhausted);
  EXPECT_EQ(Line(2).empty(), false);
  EXPECT_EQ(Line(6).find("16.05.2001"), std::string::npos);  // page 1 is gone
  ExpectCentred(15, "»Winners don't use M$ products«"_cp);
  for (int n : {2, 3, 4, 5, 6, 7, 9, 10}) EXPECT_NE(Line(n), "") << n;
  for (int n : {11, 12, 13, 14}) EXPECT_EQ(Line(n), "") << n;

  tui::CloseAllWindows();
  MainScreen();
  Keys({Plain(' '), testkeys::kEsc});
  browse::ProgramInformation();
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_NE(con->RowText(24).find("1Hilfe"), std::string::npos);
}

}  // namespace
