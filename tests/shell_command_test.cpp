// The argument vector of a shell-menu entry: placeholders replaced by the
// fields of the current address, every other word passed on as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell_command.h"
#include "store/address_record.h"

namespace shell {
namespace {

using Args = std::vector<std::string>;

// Every field that has a placeholder holds a distinct text, so each expected argument points to
// exactly one field.
store::AddressRecord Person() {
  store::AddressRecord r;
  r.Name.set("van der Berg");
  r.Vorname.set("Anna");
  r.Strasse.set("Hauptstr. 5");
  r.Land.set("D");
  r.PLZ.set("12345");
  r.Ort.set("Berlin");
  r.Telefon1.set("030 111");
  r.Telefon2.set("030 222");
  r.Telefon3.set("030 333");
  r.Fax.set("030 999");
  r.Geboren.set("07.03.1985");
  r.eMail.set("anna@example.org");
  r.User0.set("note zero");
  r.User1.set("u1");
  r.User2.set("u2");
  return r;
}

// Lower-case placeholders give the same fields as upper-case ones. "%F" alone is Fax, while "%F1"
// to "%F3" are the three phones.
TEST(ShellArguments, EachPlaceholderGivesItsField) {
  const store::AddressRecord r = Person();
  struct Case {
    const char* word;
    const char* field;
  } cases[] = {
      {"%N", "van der Berg"}, {"%V", "Anna"},      {"%S", "Hauptstr. 5"},   {"%L", "D"},
      {"%P", "12345"},        {"%O", "Berlin"},    {"%F1", "030 111"},      {"%F2", "030 222"},
      {"%F3", "030 333"},     {"%F", "030 999"},   {"%G", "07.03.1985"},    {"%E", "anna@example.org"},
      {"%U0", "note zero"},   {"%U1", "u1"},       {"%U2", "u2"},
      {"%n", "van der Berg"}, {"%f2", "030 222"},  {"%u0", "note zero"},    {"%e", "anna@example.org"},
  };
  // Each placeholder is the second word, behind "prog", so the first word also checks that it
  // passes unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(ShellArguments(std::string("prog ") + c.word, r), (Args{"prog", c.field})) << c.word;
}

TEST(ShellArguments, OtherWordsPassUnchanged) {
  const store::AddressRecord r = Person();
  struct Case {
    const char* entry;
    Args want;
  } cases[] = {
      {"prog %NAME", {"prog", "%NAME"}},     // longer than three characters
      {"prog %N1", {"prog", "%N1"}},         // three characters, but no placeholder
      {"prog %F4 %U3 %X %", {"prog", "%F4", "%U3", "%X", "%"}},
      {"prog N%", {"prog", "N%"}},
      {"prog -v Datei.txt", {"prog", "-v", "Datei.txt"}},  // letter case kept
      {"Mail.sh %E Betreff", {"Mail.sh", "anna@example.org", "Betreff"}},
      {"  prog   %V   x  ", {"prog", "Anna", "x"}},
      {"/usr/bin/prog", {"/usr/bin/prog"}},
      {"", {}},
      {"   ", {}},
  };
  // Runs of blanks separate words, and leading or trailing blanks add nothing. An empty or
  // all-blank entry yields no arguments at all.
  for (const Case& c : cases) EXPECT_EQ(ShellArguments(c.entry, r), c.want) << c.entry;
}

// An empty field still takes its place as an empty argument, so later words keep their positions.
TEST(ShellArguments, AnEmptyFieldIsAnEmptyArgumentAndNothingIsSplitOrQuoted) {
  store::AddressRecord r = Person();
  r.Vorname.set("");
  // Quotes, blanks, $( ), ; and backticks must arrive as one argument, byte for byte.
  r.Name.set("O'Hara \"x\" $(rm -rf ~); `id`");
  EXPECT_EQ(ShellArguments("prog %V %N end", r), (Args{"prog", "", "O'Hara \"x\" $(rm -rf ~); `id`", "end"}));
}

}  // namespace
}  // namespace shell
