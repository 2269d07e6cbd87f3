// Text between the UTF-8 of vCards and the code page 850 of the records.
#pragma once

#include <string>
#include <string_view>

namespace card {

// UTF-8 to code page 850. A character the code page lacks becomes its closest
// one (the letter without its accent, a plain quote or dash) or '?'; bytes
// that are not UTF-8 are read as Latin-1. *replaced counts both.
std::string Cp850FromUtf8Counted(std::string_view utf8, int* replaced);
// The same into out (emptied first), so that a caller can reuse its buffer.
void Cp850FromUtf8CountedTo(std::string_view utf8, std::string& out, int* replaced);

// Code page 850 to UTF-8; control bytes other than tab and newline become blanks.
std::string Utf8FromCp850Text(std::string_view cp850);

// Whether bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);
// Latin-1 bytes as UTF-8.
std::string Utf8FromLatin1(std::string_view bytes);

// The search form of a code page 850 text: lower case, umlauts and accents
// folded to their base letters (ä and ae both to a, ß to ss).
std::string FoldForSearch(std::string_view cp850);
// The same into out (emptied first), so that a caller can reuse its buffer.
void FoldForSearchTo(std::string_view cp850, std::string& out);

// ASCII upper case.
std::string UpperAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace card
