// The edit form on the virtual console: its outcome table, the field order,
// the input conversions, the birthday field and the form's dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/config.h"
#include "edit/address_form.h"
#include "platform/cp850.h"
#include "support/edit_form_fixture.h"
#include "tui/field_editor.h"

namespace {

using namespace platform::literals;
using namespace edittest;

// Finds text on screen row y; 0 when it is not there.
// Top-left and bottom-right corner of a pop-up window (double frame).
const std::string kCorners{char(0xC9), char(0xBC)};

// Returns the 1-based column of the first match, so 0 can only mean that the text was not found.
int ColumnOf(const platform::VirtualConsole& c, int y, std::string_view text) {
  std::string row = c.RowText(y);
  size_t at = row.find(text);
  return at == std::string::npos ? 0 : int(at) + 1;
}

class AddressFormTest : public EditFormTest {
 protected:
  // Each test starts with two addresses and the fields of the first one, Meier Hans, drawn in the
  // edit colour.
  void SetUp() override {
    EditFormTest::SetUp();
    SetList({{"Meier", "Hans"}, {"Zander", "Zora"}});
    screen::ShowAddressFields(list, 1, tui::Color(tui::kEditColor));
  }
};

TEST_F(AddressFormTest, OutcomeTable) {
  struct Case {
    const char* name;
    std::function<void(AddressFormTest&)> keys;
    bool formEnd, formSave;
    std::string nameAfter, vornameAfter;
    int beeps;
  };
  // Alt-Y empties the current field, so a later Alt-S finds no name. In these cases each dialog
  // shown adds one beep: Esc twice asks the save question twice and counts 2. Current() holds the
  // typed values even when save is false. Only the J answer with a filled name ends with end
  // false.
  const Case cases[] = {
      {"Alt-S with Name filled: save", [](AddressFormTest& t) { t.Press({kAltS}); }, true, true, "Meier",
       "Hans", 0},
      {"Ctrl-Enter with Name filled: save", [](AddressFormTest& t) { t.Press({kTab, kCtrlEnter}); }, true,
       true, "Meier", "Hans", 0},
      {"Alt-S with Name empty: message, then on at field 1",
       [](AddressFormTest& t) {
         t.Press({kAltY, kTab, kAltS});
         t.CloseBox();
         t.Type("Neu");
         t.Press({kAltS});
       },
       true, true, "Neu", "Hans", 1},
      {"Esc, unchanged: discard without a question", [](AddressFormTest& t) { t.Press({kEsc}); }, true,
       false, "Meier", "Hans", 0},
      {"Esc after a change, then N: discard",
       [](AddressFormTest& t) {
         t.Type("Xaver");
         t.Press({kEsc});
         t.Type("N");
       },
       true, false, "Xaver", "Hans", 1},
      {"Esc after a change, then n (lower case): discard",
       [](AddressFormTest& t) {
         t.Type("Xaver");
         t.Press({kEsc});
         t.Type("n");
       },
       true, false, "Xaver", "Hans", 1},
      {"Esc after a change, then J with Name filled: save",
       [](AddressFormTest& t) {
         t.Press({kTab});
         t.Type("Paul");
         t.Press({kEsc});
         t.Type("J");
       },
       false, true, "Meier", "Paul", 1},
      {"Esc after a change, then J with Name empty: on at field 1, no message",
       [](AddressFormTest& t) {
         t.Press({kAltY, kTab, kEsc});
         t.Type("J");
         t.Type("Neu");
         t.Press({kAltS});
       },
       true, true, "Neu", "Hans", 1},
      {"Esc after a change, then Esc: on at field 1",
       [](AddressFormTest& t) {
         t.Press({kTab});
         t.Type("Paul");
         t.Press({kEsc, kEsc});
         t.Type("Yvonne");
         t.Press({kEsc});
         t.Type("N");
       },
       true, false, "Yvonne", "Paul", 2},
      {"other keys do not answer the question",
       [](AddressFormTest& t) {
         t.Type("Xaver");
         t.Press({kEsc});
         t.Type("Yx1");
         t.Press({kF1, kEnter});
         t.Type("N");
       },
       true, false, "Xaver", "Hans", 1},
      {"Enter never leaves the form",
       [](AddressFormTest& t) {
         for (int i = 0; i < 20; ++i) t.Press({kEnter});
         t.Type("Otto");
         t.Press({kEsc});
         t.Type("N");
       },
       true, false, "Meier", "Hans", 1},
  };
  // In the Enter case, twenty Enters from field 1 wrap once through all 18 fields and stop on
  // field 3, so Otto touches neither Name nor Vorname.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    c.keys(*this);
    // Beeps are sampled just before the run, so only those from the form itself count.
    const int beeps = con->beeps();
    const edit::FormOutcome form = edit::RunAddressForm(list);
    EXPECT_EQ(form.end, c.formEnd);
    EXPECT_EQ(form.save, c.formSave);
    EXPECT_EQ(Current().Name.get(), c.nameAfter);
    EXPECT_EQ(Current().Vorname.get(), c.vornameAfter);
    EXPECT_EQ(con->beeps() - beeps, c.beeps);
    // Every outcome must leave no unused key and a hidden cursor, with the pop-ups closed.
    EXPECT_EQ(con->PendingScript(), 0u);
    EXPECT_FALSE(con->CursorVisible());
    EXPECT_EQ(tui::WindowDepth(), 1);  // only the address window
    EXPECT_EQ(con->Text(2, 24, 6), "1Hilfe");  // the main key bar is back
  }
}

TEST_F(AddressFormTest, FieldsInOrderAtTheirPlaces) {
  // Capitalisation is off, so values come back as typed; Land is still upper-cased, as L4 shows.
  core::TheConfig().GROSSBUCHSTABE = false;
  // Tab, Down and Enter all go to the next field; field 18 is followed by 1.
  const char* values[18] = {"n1", "v2", "s3", "l4", "p5", "o6", "t7", "k8", "t9", "k10", "t11", "k12",
                            "f13", "1.2.1970", "e15", "u16", "u17", "u18"};
  // The moves cycle through Tab, Down and Enter. After the eighteenth move the cursor is back on
  // Name, where Last replaces n1.
  const K next[3] = {kTab, kDown, kEnter};
  for (int i = 0; i < 18; ++i) {
    Type(values[i]);
    Press({next[i % 3]});
  }
  Type("Last");
  Press({kAltS});
  edit::RunAddressForm(list);
  const store::AddressRecord& r = Current();
  EXPECT_EQ(r.Name.get(), "Last");
  EXPECT_EQ(r.Vorname.get(), "v2");
  EXPECT_EQ(r.Strasse.get(), "s3");
  EXPECT_EQ(r.Land.get(), "L4");
  EXPECT_EQ(r.PLZ.get(), "p5");
  EXPECT_EQ(r.Ort.get(), "o6");
  EXPECT_EQ(r.Telefon1.get(), "t7");
  EXPECT_EQ(r.TelefonK1.get(), "k8");
  EXPECT_EQ(r.Telefon2.get(), "t9");
  EXPECT_EQ(r.TelefonK2.get(), "k10");
  EXPECT_EQ(r.Telefon3.get(), "t11");
  EXPECT_EQ(r.TelefonK3.get(), "k12");
  EXPECT_EQ(r.Fax.get(), "f13");
  // The typed 1.2.1970 is stored padded to two-digit day and month.
  EXPECT_EQ(r.Geboren.get(), "01.02.1970");
  EXPECT_EQ(r.eMail.get(), "e15");
  EXPECT_EQ(r.User0.get(), "u16");
  EXPECT_EQ(r.User1.get(), "u17");
  EXPECT_EQ(r.User2.get(), "u18");
  // Each value was typed at its place in the address window, in the edit colour.
  struct At {
    int x, y;
    const char* text;
  };
  // Positions are (column, row) inside the address window. The screen still shows l4 at (9,5)
  // while the record holds L4.
  const At at[] = {{9, 2, "Last"}, {9, 3, "v2"},   {9, 4, "s3"},   {9, 5, "l4"},  {17, 5, "p5"},
                   {9, 6, "o6"},   {46, 2, "t7"},  {46, 3, "k8"},  {46, 4, "t9"}, {46, 5, "k10"},
                   {46, 6, "t11"}, {46, 7, "k12"}, {46, 8, "f13"}, {9, 8, "01.02.1970"}, {9, 10, "e15"},
                   {9, 11, "u16"}, {9, 12, "u17"}, {41, 12, "u18"}};
  for (const At& a : at) {
    SCOPED_TRACE(a.text);
    EXPECT_EQ(Inside(a.x, a.y, int(std::string_view(a.text).size())), a.text);
    EXPECT_EQ(InsideAttr(a.x, a.y), 0x0F);
  }
}

// Shift-Tab from field 1 wraps to field 18, User2, and Up goes back to 17, User1; Name is
// untouched.
TEST_F(AddressFormTest, PreviousFieldWrapsFromFieldOneToEighteen) {
  Press({kShiftTab});
  Type("zz");
  Press({kUp});  // field 17
  Type("yy");
  Press({kAltS});
  edit::RunAddressForm(list);
  EXPECT_EQ(Current().User2.get(), "zz");
  EXPECT_EQ(Current().User1.get(), "yy");
  EXPECT_EQ(Current().Name.get(), "Meier");
}

TEST_F(AddressFormTest, KeyBarOfTheFormAndItsHelp) {
  std::string bar1, bar2;
  // The first key read snapshots both key-bar rows while the form is open.
  con->onRead = [&] {
    if (bar1.empty()) {
      bar1 = con->Text(2, 24, 8);
      bar2 = con->Text(2, 25, 48);
    }
  };
  Press({kF1, kEnter});
  TypeAfter("Paul");
  Press({kAltS});
  edit::RunAddressForm(list);
  EXPECT_EQ(bar1, "F1 Hilfe");
  // Once the form ends, row 25 is blank again.
  EXPECT_EQ(con->Text(2, 25, 48), std::string(48, ' '));  // the main key bar again
  EXPECT_EQ(bar2, std::string("Alt-S Zurück und sichern Esc Zurück OHNE sichern"_cp));
  EXPECT_EQ(con->AttrAt(2, 24), 0x1E);  // hot key in the label colour
  // F1 was the first key of the field, so typing did not replace the name.
  EXPECT_EQ(Current().Name.get(), "PaulMeier");
}

// With GROSSBUCHSTABE on, Name, Strasse and Ort get a capital at each word start, after blanks and
// hyphens; a word starting with a digit, as in 1a, keeps its letter. Vorname and PLZ stay as
// typed. With it off, only Land changes, and ö becomes Ö.
TEST_F(AddressFormTest, Conversions) {
  struct Case {
    bool capitals;
    std::string name, vorname, strasse, land, plz, ort;
    std::string wantName, wantVorname, wantStrasse, wantLand, wantPlz, wantOrt;
  };
  const Case cases[] = {
      {true, "de la cruz", "x", "1a weg", "d", "ab cd", std::string("müller-lüdenscheidt"_cp), "De La Cruz", "x",
       "1a Weg", "D", "ab cd", std::string("Müller-Lüdenscheidt"_cp)},
      {false, "de la cruz", "x", "1a weg", std::string("ö"_cp), "ab cd", "van der berg", "de la cruz", "x",
       "1a weg", std::string("Ö"_cp), "ab cd", "van der berg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capitals);
    Fresh();
    core::TheConfig().GROSSBUCHSTABE = c.capitals;
    // A Tab after each value walks fields 1 to 6 in order.
    for (const std::string* s : {&c.name, &c.vorname, &c.strasse, &c.land, &c.plz, &c.ort}) {
      Type(*s);
      Press({kTab});
    }
    Press({kAltS});
    edit::RunAddressForm(list);
    const store::AddressRecord& r = Current();
    EXPECT_EQ(r.Name.get(), c.wantName);
    EXPECT_EQ(r.Vorname.get(), c.wantVorname);
    EXPECT_EQ(r.Strasse.get(), c.wantStrasse);
    EXPECT_EQ(r.Land.get(), c.wantLand);
    EXPECT_EQ(r.PLZ.get(), c.wantPlz);
    EXPECT_EQ(r.Ort.get(), c.wantOrt);
  }
}

TEST_F(AddressFormTest, LongAndBlankNames) {
  // 35 characters typed: the field holds 30, the record 30.
  Type("abcdefghijklmnopqrstuvwxyzABCDEFGHI");
  Press({kAltS});
  edit::RunAddressForm(list);
  // Thirty of the 35 characters are kept. The name has no blank, so only its first letter is
  // capitalised.
  EXPECT_EQ(Current().Name.get(), "AbcdefghijklmnopqrstuvwxyzABCD");
  // Only blanks: the name is empty and cannot be saved.
  Fresh();
  // Five blanks count as an empty name, so Alt-S brings the name message with its single beep.
  Type("     ");
  Press({kAltS});
  CloseBox();
  Type("Neu");
  Press({kAltS});
  const int beeps = con->beeps();
  edit::RunAddressForm(list);
  EXPECT_EQ(con->beeps() - beeps, 1);
  EXPECT_EQ(Current().Name.get(), "Neu");
}

// Goes to the birthday field (field 14) and types text.
void TypeBirthday(EditFormTest& t, std::string_view text) {
  // Thirteen Tabs from field 1 reach field 14, the birthday.
  for (int i = 0; i < 13; ++i) t.Press({kTab});
  t.Type(text);
}

TEST_F(AddressFormTest, BirthdayParsedAndRewrittenOnScreen) {
  struct Case {
    std::string typed, stored;  // stored empty: rejected
  };
  // Day and month may have one or two digits, and blanks around the parts are accepted. A
  // two-digit year gets 2000 added, so 85 gives 2085, and 7.3 alone gives 2001 here. Rejected are
  // 29.02.2001 (no leap year), 31 February, slashes and a trailing dot with no year.
  const Case cases[] = {
      {"29.02.2001", ""},           {"29.02.2000", "29.02.2000"}, {"7.3.1985", "07.03.1985"},
      {"7.3.85", "07.03.2085"},     {"7.3", "07.03.2001"},        {"7/3/1985", ""},
      {"  1. 2. 70 ", "01.02.2070"}, {"31.02.2001", ""},          {"1.1.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Fresh();
    TypeBirthday(*this, c.typed);
    Press({kTab});
    // A rejected date is replaced by 2.3.1999, which is stored padded.
    if (c.stored.empty()) {
      // The error box; the field is emptied and stays selected.
      CloseBox();
      Type("2.3.1999");
      Press({kTab});
    }
    Press({kAltS});
    const int beeps = con->beeps();
    edit::RunAddressForm(list);
    const std::string want = c.stored.empty() ? "02.03.1999" : c.stored;
    EXPECT_EQ(Current().Geboren.get(), want);
    EXPECT_EQ(Inside(9, 8, 10), want);
    EXPECT_EQ(InsideAttr(9, 8), 0x0F);
    // Only a rejected date beeps, once for its error box.
    EXPECT_EQ(con->beeps() - beeps, c.stored.empty() ? 1 : 0);
  }
}

TEST_F(AddressFormTest, AltSOnAnInvalidBirthdaySavesWithoutIt) {
  // The earlier birthday is drawn first, so its loss can be seen in both the record and the
  // window.
  Current().Geboren.assign_clean("01.01.1960");
  screen::ShowAddressFields(list, 1, tui::Color(tui::kEditColor));
  TypeBirthday(*this, "31.02.2001");
  Press({kAltS});
  CloseBox();
  // Alt-S on an invalid date shows the error box and then saves with the birthday emptied, so
  // 01.01.1960 is lost too.
  EXPECT_TRUE(edit::RunAddressForm(list).save);
  EXPECT_EQ(Current().Geboren.get(), "");
  EXPECT_EQ(Inside(9, 8, 10), std::string(10, ' '));
}

TEST_F(AddressFormTest, DateErrorBoxInBothLanguages) {
  struct Lang {
    tui::Language lang;
    std::string text, prompt;
  };
  const Lang langs[] = {{tui::Language::German, "Falsches Datum eingegeben!", "Weiter mit 'ner Taste"},
                        {tui::Language::English, "Wrong date format!", "Press any key to continue"}};
  for (const Lang& l : langs) {
    SCOPED_TRACE(l.text);
    Fresh();
    tui::SetLanguage(l.lang);
    std::string title, frameTop, row17, row19;
    uint8_t textAttr = 0, promptAttr = 0, boxAttr = 0;
    // The snapshot is taken at the first key read with two windows open, which is when the error
    // box waits for its key. The box spans (20,15) to (60,21).
    con->onRead = [&] {
      if (tui::WindowDepth() == 2 && title.empty()) {
        title = con->Text(37, 15, 6);
        frameTop = std::string(1, con->CharAt(20, 15)) + con->CharAt(60, 21);
        row17 = con->Text(21, 17, 39);
        row19 = con->Text(21, 19, 39);
        int c = ColumnOf(*con, 17, l.text);
        textAttr = c ? con->AttrAt(c, 17) : 0;
        c = ColumnOf(*con, 19, l.prompt);
        promptAttr = c ? con->AttrAt(c, 19) : 0;
        boxAttr = con->AttrAt(21, 16);
      }
    };
    // x is not a date; Alt-S runs the check, and CloseBox answers the error box.
    TypeBirthday(*this, "x");
    Press({kAltS});
    CloseBox();
    edit::RunAddressForm(list);
    EXPECT_EQ(title, "Fehler");
    EXPECT_EQ(frameTop, kCorners);
    EXPECT_NE(row17.find(l.text), std::string::npos) << row17;
    EXPECT_NE(row19.find(l.prompt), std::string::npos) << row19;
    EXPECT_EQ(textAttr, 0x3E);
    EXPECT_EQ(promptAttr, 0x3E);
    EXPECT_EQ(boxAttr, 0x3F);
    // The text is gone from row 17, so the box was removed after its key.
    EXPECT_EQ(ColumnOf(*con, 17, l.text), 0);  // closed again
  }
}

TEST_F(AddressFormTest, NameMessageInBothLanguages) {
  struct Lang {
    tui::Language lang;
    std::string text;
  };
  const Lang langs[] = {{tui::Language::German, "Der \"Name\" MUSS eingegeben werden!"},
                        {tui::Language::English, "You must give the \"Name\" field!"}};
  for (const Lang& l : langs) {
    SCOPED_TRACE(l.text);
    Fresh();
    tui::SetLanguage(l.lang);
    std::string row11, row13, corners;
    uint8_t attr = 0;
    con->onRead = [&] {
      if (tui::WindowDepth() == 2 && row11.empty()) {
        row11 = con->Text(21, 11, 39);
        row13 = con->Text(21, 13, 39);
        corners = std::string(1, con->CharAt(20, 9)) + con->CharAt(60, 15);
        int c = ColumnOf(*con, 11, l.text);
        attr = c ? con->AttrAt(c, 11) : 0;
      }
    };
    // Alt-Y empties the name, so Alt-S opens the name message.
    Press({kAltY, kAltS});
    CloseBox();
    Type("Neu");
    Press({kAltS});
    edit::RunAddressForm(list);
    // 40 columns wide and 6 rows high, centred: (20,9) to (60,15).
    EXPECT_EQ(corners, kCorners);
    EXPECT_NE(row11.find(l.text), std::string::npos) << row11;
    // Row 13 shows the any-key prompt of the current language from tui::KeyPrompt.
    EXPECT_NE(row13.find(tui::KeyPrompt()), std::string::npos) << row13;
    EXPECT_EQ(attr, 0x3E);
  }
}

// The save question and its answers stay German even in English mode. The hot key J is drawn in
// 0x3E and the rest of the label in 0x3F.
TEST_F(AddressFormTest, SaveQuestionIsGermanInBothLanguages) {
  for (tui::Language lang : {tui::Language::German, tui::Language::English}) {
    SCOPED_TRACE(int(lang));
    Fresh();
    tui::SetLanguage(lang);
    std::string title, row11, row13, corners;
    uint8_t jAttr = 0, aAttr = 0;
    con->onRead = [&] {
      if (tui::WindowDepth() == 2 && row11.empty()) {
        title = con->Text(36, 9, 9);
        row11 = con->Text(19, 11, 44);
        row13 = con->Text(19, 13, 44);
        corners = std::string(1, con->CharAt(18, 9)) + con->CharAt(63, 15);
        // c is the column of the opening bracket, so c + 1 is J and c + 2 the a after it.
        int c = ColumnOf(*con, 13, "[J]a [N]ein");
        if (c) {
          jAttr = con->AttrAt(c + 1, 13);
          aAttr = con->AttrAt(c + 2, 13);
        }
      }
    };
    Type("Xaver");
    Press({kEsc});
    // Y is not an answer in either language, so the question stays open until N discards the
    // change.
    Type("Y");  // not an answer, in English neither
    Type("N");
    const edit::FormOutcome form = edit::RunAddressForm(list);
    EXPECT_EQ(corners, kCorners);  // 45 x 6, centred: (18,9) to (63,15)
    EXPECT_EQ(title, "[Achtung]");
    EXPECT_NE(row11.find(std::string("Adresse wurde geändert. Daten speichern?"_cp)), std::string::npos);
    EXPECT_NE(row13.find("[J]a [N]ein"), std::string::npos) << row13;
    EXPECT_EQ(jAttr, 0x3E);
    EXPECT_EQ(aAttr, 0x3F);
    EXPECT_TRUE(form.end);
    EXPECT_FALSE(form.save);
  }
}

}  // namespace
