// The LaTeX letter: its lines, its file name, and pdflatex with the dinbrief
// class typesetting every special character of the fields as text.
#include <gtest/gtest.h>

#include "export/latex_letter.h"
#include "export_consumer_util.h"

namespace {

using consumertest::Cp;
using exporttest::Fields;

// The sender, whose name, street, Land-PLZ-Ort line and Telefon1 fill \address, \backaddress,
// \place and \signature in the letter.
Fields Own() {
  Fields o;
  o.Name = "Sender";
  o.Vorname = "Sam";
  o.Strasse = "Weg 1";
  o.Land = "D";
  o.PLZ = "10115";
  o.Ort = "Berlin";
  o.Telefon1 = "030 1";
  return o;
}

// The recipient has umlauts in Name and Ort, so the test shows them passing into the letter as
// code-page bytes under the cp850 inputenc.
Fields To() {
  Fields r;
  r.Name = Cp("Müller");
  r.Vorname = "Max";
  r.Strasse = "Gasse 2";
  r.Land = "CH";
  r.PLZ = "8000";
  r.Ort = Cp("Zürich");
  return r;
}

// Land and PLZ are joined by "\,--\,"; the recipient's last line is set in bold, the opening
// greets "Vorname Name", and every line ends with CRLF; Cp encodes the whole expected text, so the
// umlauts are compared in the same encoding.
TEST(LatexLetter, LinesOfTheLetter) {
  EXPECT_EQ(exports::LatexLetter(exporttest::Record(Own()), exporttest::Record(To())),
            Cp("% TeX file created by Pelk 1.80\r\n"
               "\\NeedsTeXFormat{LaTeX2e}\r\n"
               "\\documentclass[11pt,a4paper]{dinbrief}\r\n"
               "\\usepackage[cp850]{inputenc}\r\n"
               "\\usepackage[T1]{fontenc}\r\n\r\n"
               "\\pagestyle{empty}\r\n\r\n"
               "\\address{\\vskip 1,5cm\r\n"
               "         Sam Sender\\\\\r\n"
               "         Weg 1\\\\\r\n"
               "         D\\,--\\,10115 Berlin\\\\\r\n"
               "         fon: 030 1\r\n"
               "         }\r\n"
               "\\backaddress{Sam Sender, Weg 1, D\\,--\\,10115 Berlin}\r\n\r\n"
               "% \\subject{Betr.: }\r\n"
               "\\nowindowrules\r\n"
               "\\centeraddress\r\n"
               "% \\nowindowtics\r\n"
               "\\place{Berlin}\r\n"
               "\\signature{Sam Sender}\r\n\r\n"
               "\\begin{document}\r\n"
               "  % bottomtext{}\r\n\r\n"
               "\\begin{letter}\r\n"
               "  {Max Müller\\\\\r\n"
               "   Gasse 2\\\\\r\n"
               "   \\bf{CH\\,--\\,8000 Zürich}\\\\\r\n"
               "  }\r\n\r\n"
               "   \\opening{Sehr geehrte(r) Herr/Frau Max Müller!}\r\n\r\n"
               "   % hier kommt der Text hin\r\n"
               "   % place your text here\r\n\r\n"
               "   \\closing{Mit freundlichen Grüssen,}\r\n"
               "  % encl{}\r\n"
               "\\end{letter}\r\n\r\n"
               "\\end{document}\r\n"));
}

TEST(LatexLetter, SpecialCharactersAreEscapedAndControlCharactersDropped) {
  // Each of the ten TeX special characters is escaped; ~, ^ and the backslash become text commands
  // ending in {}, so a following letter cannot join the command name.
  EXPECT_EQ(exports::LatexText("a&b%c$d#e_f{g}h~i^j\\k"),
            "a\\&b\\%c\\$d\\#e\\_f\\{g\\}h\\textasciitilde{}i\\textasciicircum{}j\\textbackslash{}k");
  // The explicit length 9 keeps the embedded NUL in the string; bytes below 0x20, tab and NUL
  // among them, are dropped.
  EXPECT_EQ(exports::LatexText(std::string("x\x01y\x1Fz\tw\0v", 9)), "xyzwv");
  EXPECT_EQ(exports::LatexText(Cp("Grüße <\"|\">")), Cp("Grüße <\"|\">"));
}

TEST(LatexLetter, FileNames) {
  struct Case {
    std::string name, vorname;
    bool fat;
    std::string file;
  };
  // The file name is Name plus Vorname and ".TeX"; with fat set it is cut to 8 characters before
  // umlauts are expanded, and "/", blanks, control bytes and 0x7F become "_" while dots stay.
  // Trace: "Ööß"+"Äbcdefgh" is cut to "ÖößÄbcde", which expands to "OeoessAebcde".
  const Case cases[] = {
      {"Meier", "Hans", false, "MeierHans.TeX"},
      {"Meier", "Hans", true, "MeierHan.TeX"},
      {Cp("Müller"), Cp("Jürgen"), false, "MuellerJuergen.TeX"},
      // Umlauts are expanded after the cut, so the name grows beyond 8.
      {Cp("Ööß"), Cp("Äbcdefgh"), true, "OeoessAebcde.TeX"},
      {"van der", "Berg", false, "van_derBerg.TeX"},
      {"../etc/x", "", false, ".._etc_x.TeX"},
      {std::string("a\x01") + "b", "\x7F", false, "a_b_.TeX"},
  };
  for (const Case& c : cases) {
    Fields f;
    f.Name = c.name;
    f.Vorname = c.vorname;
    EXPECT_EQ(exports::LatexFileName(exporttest::Record(f), c.fat), c.file) << c.name;
  }
}

TEST(LatexLetter, PdflatexTypesetsEverySpecialCharacter) {
  // The test runs only where pdflatex with the dinbrief class and pdftotext are available; each
  // check also names the package that provides the tool.
  PELK_REQUIRE_CONSUMER(consumertest::Found("command -v pdflatex && kpsewhich dinbrief.cls"), "texlive-latex-extra");
  PELK_REQUIRE_CONSUMER(consumertest::Found("command -v pdftotext"), "poppler-utils");
  consumertest::ScratchDir dir("latex");
  Fields own = Own();
  // The sender's name holds every character LatexText escapes, and the control byte after "Jörg"
  // must vanish from the printed text.
  own.Name = "A&B%C$D#E_F{G}H~I^J\\K";
  own.Vorname = Cp("Jörg\x01");
  own.Ort = Cp("Köln ~ Süd");
  own.Telefon1 = "0221 #1 {x}";
  Fields to = To();
  to.Strasse = "50% ^Rabatt_ {x} \\y $z$";
  to.PLZ = "#8000";
  const store::AddressRecord r = exporttest::Record(to);
  const std::string file = exports::LatexFileName(r, false);
  consumertest::WriteFile(dir.path() + file, exports::LatexLetter(exporttest::Record(own), r));

  const auto tex = consumertest::Run("cd " + consumertest::Quote(dir.path()) +
                                   " && pdflatex -interaction=nonstopmode -halt-on-error " + consumertest::Quote(file));
  ASSERT_EQ(tex.status, 0) << tex.output;
  // The PDF takes its name from the .TeX file: "Müller" and "Max" give "MuellerMax".
  const auto text = consumertest::Run("pdftotext -enc UTF-8 " + consumertest::Quote(dir.path() + "MuellerMax.pdf") +
                                    " -");
  ASSERT_EQ(text.status, 0) << text.output;
  // Each field must show up verbatim in the text pdftotext extracts from the PDF.
  for (const char* expected : {"Jörg A&B%C$D#E_F{G}H~I^J\\K\n", "fon: 0221 #1 {x}\n", "Max Müller\n",
                               "50% ^Rabatt_ {x} \\y $z$\n", "#8000 Zürich\n", "Köln ~ Süd, ",
                               "Sehr geehrte(r) Herr/Frau Max Müller!\n"})
    EXPECT_NE(text.output.find(expected), std::string::npos) << expected << "\n" << text.output;
}

}  // namespace
