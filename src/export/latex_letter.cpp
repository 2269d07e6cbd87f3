/*
 * Turns address records into a LaTeX dinbrief letter and its file name. LatexLetter passes every
 * field through LatexText and places it into a fixed skeleton: sender block, back address, place
 * and signature from own, recipient block and opening from r. LatexFileName builds the file name
 * from the recipient's Name and Vorname.
 */
#include "export/latex_letter.h"

#include "platform/cp850.h"

namespace exports {

using namespace platform::literals;

std::string LatexText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Example: "50% & mehr" becomes "50\% \& mehr".
      case '&': case '%': case '$': case '#': case '_': case '{': case '}':
        out += '\\';
        out += c;
        break;
      // A backslash before ~ or ^ makes an accent, and two backslashes make a line break, so these
      // three become text commands.
      case '~': out += "\\textasciitilde{}"; break;
      case '^': out += "\\textasciicircum{}"; break;
      case '\\': out += "\\textbackslash{}"; break;
      default:
        // Bytes below 32 are dropped; bytes from 128 pass unchanged as code page 850 letters for
        // inputenc.
        if (static_cast<uint8_t>(c) >= 32) out += c;
    }
  }
  return out;
}

std::string LatexFileName(const store::AddressRecord& r, bool fat) {
  std::string base = r.Name.get() + r.Vorname.get();
  // The cut comes before ".TeX" and the umlaut spelling, so the base can grow past 8: "MüllerHans"
  // is cut to "MüllerHa" and becomes "MuellerHa.TeX".
  if (fat && base.size() > 8) base.resize(8);
  base += ".TeX";
  std::string out;
  for (char c : base) {
    const auto b = static_cast<uint8_t>(c);
    switch (b) {
      case 0x84: out += "ae"; break;
      case 0x94: out += "oe"; break;
      case 0x81: out += "ue"; break;
      case 0x8E: out += "Ae"; break;
      case 0x99: out += "Oe"; break;
      case 0x9A: out += "Ue"; break;
      case 0xE1: out += "ss"; break;
      default:
        // The name stays one file inside the export directory.
        out += b <= ' ' || b == 0x7F || c == '/' ? '_' : c;
    }
  }
  return out;
}

std::string LatexLetter(const store::AddressRecord& own, const store::AddressRecord& r) {
  const std::string oVorname = LatexText(own.Vorname.view()), oName = LatexText(own.Name.view()),
                    oStrasse = LatexText(own.Strasse.view()), oLand = LatexText(own.Land.view()),
                    oPlz = LatexText(own.PLZ.view()), oOrt = LatexText(own.Ort.view()),
                    oTelefon = LatexText(own.Telefon1.view());
  const std::string vorname = LatexText(r.Vorname.view()), name = LatexText(r.Name.view()),
                    strasse = LatexText(r.Strasse.view()), land = LatexText(r.Land.view()),
                    plz = LatexText(r.PLZ.view()), ort = LatexText(r.Ort.view());
  // CR LF line ends; gap leaves one blank line.
  const std::string nl = "\r\n", gap = "\r\n\r\n";
  const std::string indent(9, ' ');
  std::string t;
  t += "% TeX file created by Pelk 1.80" + nl;
  t += "\\NeedsTeXFormat{LaTeX2e}" + nl;
  t += "\\documentclass[11pt,a4paper]{dinbrief}" + nl;
  // Matches the code page 850 bytes that LatexText lets through.
  t += "\\usepackage[cp850]{inputenc}" + nl;
  t += "\\usepackage[T1]{fontenc}" + gap;
  t += "\\pagestyle{empty}" + gap;
  t += "\\address{\\vskip 1,5cm" + nl;
  t += indent + oVorname + " " + oName + "\\\\" + nl;
  t += indent + oStrasse + "\\\\" + nl;
  // Thin spaces around an en dash, e.g. "D\,--\,12345 Ort".
  t += indent + oLand + "\\,--\\," + oPlz + " " + oOrt + "\\\\" + nl;
  t += indent + "fon: " + oTelefon + nl;
  t += indent + "}" + nl;
  t += "\\backaddress{" + oVorname + " " + oName + ", " + oStrasse + ", " + oLand + "\\,--\\," + oPlz + " " + oOrt +
       "}" + gap;
  t += "% \\subject{Betr.: }" + nl;
  t += "\\nowindowrules" + nl;
  t += "\\centeraddress" + nl;
  t += "% \\nowindowtics" + nl;
  t += "\\place{" + oOrt + "}" + nl;
  t += "\\signature{" + oVorname + " " + oName + "}" + gap;
  t += "\\begin{document}" + nl;
  t += "  % bottomtext{}" + gap;
  t += "\\begin{letter}" + nl;
  t += "  {" + vorname + " " + name + "\\\\" + nl;
  t += "   " + strasse + "\\\\" + nl;
  t += "   \\bf{" + land + "\\,--\\," + plz + " " + ort + "}\\\\" + nl;
  t += "  }" + gap;
  t += "   \\opening{Sehr geehrte(r) Herr/Frau " + vorname + " " + name + "!}" + gap;
  t += "   % hier kommt der Text hin" + nl;
  t += "   % place your text here" + gap;
  // The _cp literal gives the ü as code page 850, in line with the declared input encoding.
  t += std::string("   \\closing{Mit freundlichen Grüssen,}"_cp) + nl;
  t += "  % encl{}" + nl;
  t += "\\end{letter}" + gap;
  t += "\\end{document}" + nl;
  return t;
}

}  // namespace exports
