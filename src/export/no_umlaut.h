// Printers without the code page's umlauts get them spelled out.
#pragma once

#include <string>
#include <string_view>

namespace exports {

// ä ö ü Ä Ö Ü ß (code page 850) as ae oe ue Ae Oe Ue ss, cut to 255 characters.
std::string ReplaceUmlauts(std::string_view text);

// ReplaceUmlauts when DRUCKERNOUMLAUT is on, otherwise text unchanged.
std::string NoUmlaut(std::string_view text);

}  // namespace exports
