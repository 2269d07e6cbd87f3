// Writes vCard content lines: escaping and folding as RFC 6350 asks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace card {

// Escapes backslash, comma, semicolon and newline of a text value.
std::string EscapeText(std::string_view utf8);
// Joins escaped components with ';' (N, ADR).
std::string Structured(const std::vector<std::string>& utf8Parts);

// Appends "head:value" folded at 75 octets (never inside a UTF-8 sequence),
// each line ended by CR LF.
void AppendLine(std::string& out, std::string_view head, std::string_view value);

}  // namespace card
