// The call remarks on the virtual console: the list window and its lines,
// paging, marks, showing a remark, the new-remark dialog, the 999 limit and
// the read error, with the file checked after each run.
#include "notes_fixture.h"

#include <string>
#include <vector>

#include "core/paths.h"
#include "notes/call_remark.h"
#include "notes/call_remark_file.h"
#include "notes/call_remarks.h"
#include "platform/key_codes.h"

namespace notestest {
namespace {

using notes::CallRemark;

platform::LocalTime At(int day, int hour, int minute, int second) {
  return platform::LocalTime{2001, 12, day, hour, minute, second, 0, 0};
}

CallRemark R(std::string_view partner, platform::LocalTime t = At(6, 10, 15, 37), uint32_t flags = 0) {
  CallRemark r = notes::NewCallRemark(t);
  r.partner.set(partner);
  notes::SetFlags(r, flags);
  return r;
}

std::vector<CallRemark> Numbered(int n) {
  std::vector<CallRemark> v;
  for (int i = 1; i <= n; ++i) v.push_back(R("R" + std::to_string(i)));
  return v;
}

class RemarkTest : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    path = dir + "gNotiz.PLK";
    SetList({{"Meier", "Hans"}});
  }
  void Store(const std::vector<CallRemark>& v) { Write(path, notes::EncodeCallRemarks(v)); }
  std::vector<CallRemark> Stored() const {
    std::vector<CallRemark> v;
    EXPECT_TRUE(notes::DecodeCallRemarks(Read(path), v));
    return v;
  }
  // The list (F6) or the dialog (Shift-F6) with the keys given before.
  void List() { notes::OpenCallRemarks(*list, false); }
  void New() { notes::OpenCallRemarks(*list, true); }
  // A key that a WaitKey before it must not drop as type-ahead.
  void After(uint8_t k) {
    con->Pause(5);
    Key(k);
  }
  std::string path;
};

std::string Arrows() { return {char(0x18), char(0x19)}; }

// The cells of s from (x, y) as long as text.
std::string Cells(const Seen& s, int x, int y, std::string_view text) { return s.Text(x, y, int(text.size())); }

TEST_F(RemarkTest, AMissingFileIsCreatedAndTheEmptyListSaysSo) {
  Key(keys::kEsc);
  List();
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(Read(path), "");
  ASSERT_EQ(con->seen.size(), 1u);
  const Seen& s = con->seen[0];
  // Centred, 48 x 5: columns 16 to 64, rows 10 to 15.
  EXPECT_NE(s.Row(10).find("[Gesprächsnotizen]"_cp), std::string::npos);
  EXPECT_EQ(s.Text(16, 10, 1), "╔"_cp);
  EXPECT_EQ(s.Text(64, 15, 1), "╝"_cp);
  EXPECT_NE(s.Row(12).find("Keine Gesprächsnotiz vorhanden!"_cp), std::string::npos);
  EXPECT_NE(s.Row(13).find("Drücke »Ins« für neue, »Esc« zurück"_cp), std::string::npos);
  EXPECT_EQ(tui::WindowDepth(), 1);
  EXPECT_EQ(con->Text(2, 24, 7), "1Hilfe ");

  tui::SetLanguage(tui::Language::English);
  con->seen.clear();
  Type("x");
  Key(keys::kEsc);
  List();
  EXPECT_EQ(con->seen.size(), 2u);  // x is no answer
  EXPECT_NE(con->seen[0].Row(10).find("[Call remarks]"), std::string::npos);
  EXPECT_NE(con->seen[0].Row(12).find("No call remarks available!"), std::string::npos);
  EXPECT_NE(con->seen[0].Row(13).find("Press »Ins« for new, »Esc« exits"_cp), std::string::npos);
}

TEST_F(RemarkTest, ListLinesHaveTheirColumnsColoursAndTheCursorLine) {
  Store({R("Schulz Karl", At(3, 9, 5, 7), notes::kRemarkDone),
         R("Angebot Firma Xyz", At(4, 23, 59, 59), notes::kRemarkDone | notes::kRemarkCallBack),
         R("Meier Hans", At(6, 10, 15, 37), notes::kRemarkCallBack)});
  Key(keys::kEsc);
  List();
  ASSERT_EQ(con->seen.size(), 1u);
  const Seen& s = con->seen[0];
  // Three remarks: a window four high from row 3 (64 wide, columns 8 to 72).
  EXPECT_NE(s.Row(3).find("[Auswahl Gesprächsnotizen]"_cp), std::string::npos);
  EXPECT_EQ(s.Text(8, 3, 1), "╔"_cp);
  EXPECT_EQ(s.Text(72, 7, 1), "╝"_cp);
  EXPECT_EQ(s.Text(9, 4, 63), "   1 Schulz Karl                    Mo 03.12.2001 09:05:06 \xFB   ");
  EXPECT_EQ(s.Text(9, 5, 63), "   2 Angebot Firma Xyz              Di 04.12.2001 23:59:58 \xFB\x0E  ");
  EXPECT_EQ(s.Text(9, 6, 63), "   3 Meier Hans                     Do 06.12.2001 10:15:36 \x0E   ");
  const uint8_t screenColor = tui::Color(tui::kScreenColor), label = tui::Color(tui::kLabelColor);
  for (int x : {10, 12, 45, 46, 59, 66}) EXPECT_EQ(s.Attr(x, 4), screenColor) << x;
  for (int x : {14, 24, 48, 57, 68}) EXPECT_EQ(s.Attr(x, 4), label) << x;
  // The cursor on the last remark: 61 cells from column 2 in bright white on red.
  for (int x = 10; x <= 70; ++x) EXPECT_EQ(s.Attr(x, 6), 0x4F) << x;
  EXPECT_NE(s.Attr(9, 6), 0x4F);
  EXPECT_NE(s.Attr(71, 6), 0x4F);
  // Status lines.
  EXPECT_EQ(s.Text(2, 24, 2), Arrows());
  constexpr std::string_view kLine1 = " PgUp PgDown Pos1 End auswählen  Ret anzeigen  Ins Neue Notiz  Esc zurück"_cp;
  EXPECT_EQ(Cells(s, 4, 24, kLine1), kLine1);
  EXPECT_EQ(s.Attr(2, 24), label);
  EXPECT_EQ(s.Attr(5, 24), label);
  EXPECT_EQ(s.Attr(4, 24), screenColor);
  EXPECT_EQ(Cells(s, 2, 25, "L löschen  E erledigt  R Rückruf"_cp), "L löschen  E erledigt  R Rückruf"_cp);
  // Nothing changed: the file is as it was, the main screen back.
  EXPECT_EQ(Stored().size(), 3u);
  EXPECT_EQ(con->Text(2, 24, 7), "1Hilfe ");
  EXPECT_EQ(tui::WindowDepth(), 1);
}

TEST_F(RemarkTest, EnglishWeekdaysAndStatusLines) {
  tui::SetLanguage(tui::Language::English);
  Store({R("a", At(2, 8, 0, 0)), R("b", At(6, 8, 0, 0))});
  Key(keys::kEsc);
  List();
  const Seen& s = con->seen.at(0);
  EXPECT_NE(s.Row(3).find("[Select call remark]"), std::string::npos);
  EXPECT_EQ(s.Text(45, 4, 2), "Su");
  EXPECT_EQ(s.Text(45, 5, 2), "Th");
  EXPECT_EQ(Cells(s, 4, 24, " PgUp PgDown Pos1 End Select  Ret Show  Ins New remark  Esc exit "),
            " PgUp PgDown Pos1 End Select  Ret Show  Ins New remark  Esc exit ");
  EXPECT_EQ(Cells(s, 2, 25, "L Delete E Done!  R Call back "), "L Delete E Done!  R Call back ");
}

TEST_F(RemarkTest, AFullScreenStartsOnTheLastPageAndPagesUp) {
  Store(Numbered(40));
  Ext(keys::kPgUp);
  Ext(keys::kDown);
  Key(keys::kEsc);
  List();
  ASSERT_EQ(con->seen.size(), 5u);  // the second byte of an extended key is a read too
  const Seen& first = con->seen[0];
  // ScreenRows - 7 = 18 high: 17 lines, rows 4 to 20; remarks 24 to 40.
  EXPECT_EQ(first.Text(72, 21, 1), "╝"_cp);
  EXPECT_EQ(first.Text(10, 4, 7), " 24 R24");
  EXPECT_EQ(first.Text(10, 20, 7), " 40 R40");
  EXPECT_EQ(first.Attr(10, 20), 0x4F);
  // PgUp from 40: the cursor goes to the first remark of the page that ends
  // with it, max(1, 40 - 18 + 2) = 24, on row 1.
  const Seen& paged = con->seen[2];
  EXPECT_EQ(paged.Text(10, 4, 7), " 24 R24");
  EXPECT_EQ(paged.Attr(10, 4), 0x4F);
  EXPECT_EQ(paged.Text(10, 20, 7), " 40 R40");
  EXPECT_NE(paged.Attr(10, 20), 0x4F);
  EXPECT_NE(con->seen[4].Attr(10, 4), 0x4F);
  EXPECT_EQ(con->seen[4].Attr(10, 5), 0x4F);
}

TEST_F(RemarkTest, DeleteMarkDropsTheRemarkAndTwoTogglesKeepIt) {
  const std::vector<CallRemark> three = {R("a"), R("b"), R("c")};
  Store(three);
  const std::string before = Read(path);
  // L twice, E twice, R twice, Del twice on remark 2: no mark is left.
  Ext(keys::kUp);
  Type("LlEeRr");
  Ext(keys::kDel);
  Ext(keys::kDel);
  Key(keys::kEsc);
  List();
  EXPECT_EQ(Read(path), before);

  con->seen.clear();
  Ext(keys::kUp);
  Type("l");
  Type("e");
  Key(keys::kEsc);
  List();
  const Seen& marked = con->seen.back();
  EXPECT_EQ(marked.Text(68, 5, 2), "*\xFB");
  EXPECT_EQ(marked.Attr(68, 5), 0x4F);
  const std::vector<CallRemark> left = Stored();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].partner.get(), "a");
  EXPECT_EQ(left[1].partner.get(), "c");

  // Del marks for deletion as L does.
  Ext(keys::kDel);
  Key(keys::kEsc);
  List();
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].partner.get(), "a");
}

TEST_F(RemarkTest, EnterShowsTheRemarkUntilAKey) {
  std::vector<CallRemark> v = {R("a"), R("Meier Hans")};
  v[1].lines[0].set("Erste Zeile");
  v[1].lines[13].set("Letzte Zeile");
  Store(v);
  Key(keys::kEnter);
  Key(' ');
  After(keys::kEsc);
  List();
  const Seen* s = SeenWith("[Text 2 »Meier Hans«]"_cp);
  ASSERT_NE(s, nullptr);
  // Centred 58 x 15: columns 11 to 69, rows 5 to 20; the lines from column 13, rows 6 to 19.
  EXPECT_EQ(s->Text(11, 5, 1), "╔"_cp);
  EXPECT_EQ(s->Text(69, 20, 1), "╝"_cp);
  EXPECT_EQ(s->Text(13, 6, 12), "Erste Zeile ");
  EXPECT_EQ(s->Text(13, 19, 12), "Letzte Zeile");
  EXPECT_EQ(s->Text(2, 24, 12), "Taste zurück"_cp);
  EXPECT_EQ(s->Text(2, 25, 10), std::string(10, ' '));
  // The list's status lines are back afterwards.
  EXPECT_EQ(con->seen.back().Text(2, 24, 2), Arrows());
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(RemarkTest, NewRemarkTakesTheCurrentAddressAsPartnerAndIsAppended) {
  Store({R("alt")});
  Key(keys::kEnter);       // empty partner: Name and Vorname of the current address
  Type("Zeile eins");
  Ext(keys::kDown);
  Type("Zeile zwei");
  Ext(keys::kUp);
  Ext(keys::kUp);          // before line 1 comes line 14
  Type("Zeile 14");
  Key(keys::kTab);         // after line 14 comes line 1 again
  Ext(keys::kAltS);
  New();

  const std::vector<CallRemark> v = Stored();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].partner.get(), "alt");
  const CallRemark& r = v[1];
  EXPECT_EQ(r.partner.get(), "Meier Hans");
  EXPECT_EQ(r.lines[0].get(), "Zeile eins");
  EXPECT_EQ(r.lines[1].get(), "Zeile zwei");
  EXPECT_EQ(r.lines[13].get(), "Zeile 14");
  for (int i = 2; i < 13; ++i) EXPECT_TRUE(r.lines[i].empty()) << i;
  EXPECT_EQ(notes::GetFlags(r), 0u);
  // Saved at 10:15:37: stored with the even second below.
  const notes::DosDateTime d = notes::UnpackDosDateTime(notes::GetCreated(r));
  EXPECT_EQ(d.year, 2001);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 6);
  EXPECT_EQ(d.hour, 10);
  EXPECT_EQ(d.minute, 15);
  EXPECT_EQ(d.second, 36);
  // Bytes behind the texts are zero.
  const std::string bytes = notes::EncodeCallRemarks({r});
  EXPECT_EQ(bytes.substr(5 + 10, 20), std::string(20, '\0'));

  // The dialog: centred 58 x 19 (columns 11 to 69, rows 3 to 22).
  const Seen& s = con->seen.at(0);
  EXPECT_NE(s.Row(3).find("[Gesprächsnotiz »Meier«]"_cp), std::string::npos);
  EXPECT_EQ(s.Text(11, 3, 1), "╔"_cp);
  EXPECT_EQ(s.Text(69, 22, 1), "╝"_cp);
  EXPECT_EQ(s.Text(13, 5, 38), "Datum - Uhrzeit: 06.12.2001 - 10:15:37");
  EXPECT_EQ(s.Text(13, 6, 24), "Gesprächspartner/Thema: "_cp);
  EXPECT_EQ(s.Text(37, 6, 30), std::string(30, ' '));
  EXPECT_EQ(s.Attr(37, 6), tui::Color(tui::kEditColor));
  EXPECT_EQ(s.Attr(66, 6), tui::Color(tui::kEditColor));
  constexpr std::string_view kPartnerBar = "Name/Thema eingeben  Ret Name der akt. Adresse  Esc zurück "_cp;
  EXPECT_EQ(Cells(s, 2, 24, kPartnerBar), kPartnerBar);
  // Once the partner is taken: it shows in the field, and the lines' status line.
  const Seen& lines = con->seen.at(1);
  EXPECT_EQ(lines.Text(37, 6, 11), "Meier Hans ");
  for (int row = 8; row <= 21; ++row) EXPECT_EQ(lines.Attr(13, row), tui::Color(tui::kEditColor)) << row;
  EXPECT_EQ(lines.Attr(67, 8), tui::Color(tui::kEditColor));
  constexpr std::string_view kLinesBar = "Alt-S Text sichern und zurück  Esc zurück "_cp;
  EXPECT_EQ(Cells(lines, 2, 24, kLinesBar), kLinesBar);
  EXPECT_EQ(con->Text(2, 24, 7), "1Hilfe ");
  EXPECT_EQ(tui::WindowDepth(), 1);
}

TEST_F(RemarkTest, EnglishDialogTexts) {
  tui::SetLanguage(tui::Language::English);
  Key(keys::kEsc);
  New();
  const Seen& s = con->seen.at(0);
  EXPECT_NE(s.Row(3).find("[Call remark »Meier«]"_cp), std::string::npos);
  EXPECT_EQ(s.Text(13, 5, 17), "Date - Time    : ");
  EXPECT_EQ(s.Text(13, 6, 24), "Give name or subject  : ");
  EXPECT_EQ(Cells(s, 2, 24, "give Name  Ret Use name of act. address  Esc exit "),
            "give Name  Ret Use name of act. address  Esc exit ");
}

TEST_F(RemarkTest, EscAsksOnlyWhenTheTextIsNotEmpty) {
  struct Case {
    const char* typed;    // into line 1; "" for none
    uint8_t answer;       // 0 when no question is expected
    bool saved;
  } cases[] = {
      {"", 0, false},
      {"Text", 'J', true},
      {"Text", 'n', false},
      {"Text", keys::kEsc, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    con->seen.clear();
    Type("Partner");
    Key(keys::kEnter);
    Type(c.typed);
    Key(keys::kEsc);
    if (c.answer != 0) Key(c.answer);
    New();
    EXPECT_EQ(con->PendingScript(), 0u) << c.typed << c.answer;
    const Seen* q = SeenWith("Text wurde geändert. Daten speichern?"_cp);
    EXPECT_EQ(q != nullptr, c.answer != 0) << c.typed;
    if (q) {
      // Centred 42 x 6: rows 9 to 15; question row 11, answer row 13.
      EXPECT_NE(q->Row(9).find("[Achtung]"), std::string::npos);
      EXPECT_NE(q->Row(11).find("Text wurde geändert. Daten speichern?"_cp), std::string::npos);
      EXPECT_NE(q->Row(13).find("[J]a [N]ein"), std::string::npos);
    }
    const std::vector<CallRemark> v = Stored();
    EXPECT_EQ(v.size(), c.saved ? 1u : 0u) << c.typed << c.answer;
    if (c.saved) {
      EXPECT_EQ(v[0].partner.get(), "Partner");
    }
  }
}

TEST_F(RemarkTest, EscInThePartnerFieldEndsWithoutAQuestion) {
  Store({R("alt")});
  const std::string before = Read(path);
  Type("Partner");
  Key(keys::kEsc);
  New();
  EXPECT_EQ(con->seen.size(), 8u);  // seven letters and Esc
  EXPECT_EQ(Read(path), before);
}

TEST_F(RemarkTest, AddingToNineHundredNinetyNineDropsTheOldest) {
  Store(Numbered(999));
  Type("Neu");
  Key(keys::kEnter);
  Ext(keys::kAltS);
  New();
  const std::vector<CallRemark> v = Stored();
  ASSERT_EQ(v.size(), 999u);
  EXPECT_EQ(v.front().partner.get(), "R2");
  EXPECT_EQ(v[997].partner.get(), "R999");
  EXPECT_EQ(v.back().partner.get(), "Neu");
}

TEST_F(RemarkTest, AFileOfMoreThan999IsListedAndWrittenBackWhole) {
  Store(Numbered(1200));
  const std::string before = Read(path);
  Key(keys::kEsc);
  List();
  EXPECT_EQ(Read(path), before);
  EXPECT_EQ(con->seen.at(0).Text(9, 4, 10), " 1184R1184");
  EXPECT_EQ(con->seen.at(0).Text(9, 20, 10), " 1200R1200");

  // A mark changes the file: written back whole, less the deleted remark.
  Type("L");
  Key(keys::kEsc);
  List();
  std::vector<CallRemark> v = Stored();
  ASSERT_EQ(v.size(), 1199u);
  EXPECT_EQ(v.front().partner.get(), "R1");
  EXPECT_EQ(v.back().partner.get(), "R1199");

  // Only adding trims it down to 999.
  Type("Neu");
  Key(keys::kEnter);
  Ext(keys::kAltS);
  New();
  v = Stored();
  ASSERT_EQ(v.size(), 999u);
  EXPECT_EQ(v.front().partner.get(), "R202");
  EXPECT_EQ(v.back().partner.get(), "Neu");
}

TEST_F(RemarkTest, MarksToggledBeforeInsAreSavedOnlyWithTheNewRemark) {
  Store({R("a"), R("b")});
  const std::string before = Read(path);
  Type("L");
  Ext(keys::kIns);
  Key(keys::kEsc);  // the partner field: no new remark
  List();
  EXPECT_EQ(Read(path), before);

  con->seen.clear();
  Type("L");
  Ext(keys::kIns);
  Type("Neu");
  Key(keys::kEnter);
  Ext(keys::kAltS);
  List();
  const std::vector<CallRemark> v = Stored();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].partner.get(), "a");
  EXPECT_EQ(v[1].partner.get(), "Neu");
  // Ins from the empty list starts the dialog too.
  std::filesystem::remove(path);
  Ext(keys::kIns);
  Type("X");
  Key(keys::kEnter);
  Ext(keys::kAltS);
  List();
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].partner.get(), "X");
}

TEST_F(RemarkTest, ABadLengthShowsTheReadErrorAndLeavesTheFileAlone) {
  for (bool english : {false, true}) {
    tui::SetLanguage(english ? tui::Language::English : tui::Language::German);
    const std::string bad = notes::EncodeCallRemarks({R("a")}) + "12345";
    Write(path, bad);
    con->seen.clear();
    Key(' ');
    List();
    EXPECT_EQ(con->seen.size(), 1u);  // no list after the key
    const Seen& s = con->seen.at(0);
    // Window from column 7, row 8 to column 73, row 17.
    EXPECT_EQ(s.Text(7, 8, 1), "╔"_cp);
    EXPECT_EQ(s.Text(73, 17, 1), "╝"_cp);
    const std::string shown = core::ShortenPath(38, path);
    if (!english) {
      EXPECT_NE(s.Row(8).find("[Lese Fehler]"), std::string::npos);
      EXPECT_NE(s.Row(10).find("Fehler beim Lesen aus: " + shown), std::string::npos) << s.Row(10);
      EXPECT_NE(s.Row(12).find("Wahrscheinlich hat die Datei kein gNotiz"), std::string::npos);
      EXPECT_NE(s.Row(13).find("Daten Format, oder die Datei ist defekt!"), std::string::npos);
    } else {
      EXPECT_NE(s.Row(8).find("[Read error]"), std::string::npos);
      EXPECT_NE(s.Row(10).find("Error reading: " + shown), std::string::npos) << s.Row(10);
      EXPECT_NE(s.Row(12).find("Maybe this file has no gNotiz data format"), std::string::npos);
      EXPECT_NE(s.Row(13).find("or the file is corrupted!"), std::string::npos);
    }
    EXPECT_NE(s.Row(15).find(tui::KeyPrompt()), std::string::npos);
    EXPECT_EQ(Read(path), bad);
    EXPECT_EQ(tui::WindowDepth(), 1);
  }
}

TEST_F(RemarkTest, AFileThatCannotBeCreatedEndsSilently) {
  platform::SetProgramDir(dir + "missing/");
  List();  // a key read would throw
  EXPECT_TRUE(con->seen.empty());
  New();
  EXPECT_TRUE(con->seen.empty());
  platform::SetProgramDir(dir);
}

}  // namespace
}  // namespace notestest
