/*
 * Splits a shell-menu entry into blank-separated words and builds an argument vector from them.
 * The first word stays as it is, and each later word that PlaceholderValue recognises is replaced
 * by a field of the given record.
 */
#include "shell/shell_command.h"

#include "store/address_record.h"

namespace shell {

namespace {

// Runs of blanks count as one separator, and leading or trailing blanks give no word. Other white
// space stays inside a word. Example: " prog  %N x" gives "prog", "%N", "x".
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<std::string> PlaceholderValue(std::string_view word, const store::AddressRecord& r) {
  // Only words of two or three bytes that begin with '%' are considered.
  if (word.size() < 2 || word.size() > 3 || word[0] != '%') return std::nullopt;
  const char a = Up(word[1]);
  // Only the letter after '%' is raised; the third byte must match exactly as a digit.
  const char b = word.size() == 3 ? word[2] : '\0';
  auto take = [](std::string_view v) { return std::optional<std::string>(std::in_place, v); };
  // "%U" alone fails here and so stays a literal argument; "%F" alone gives Fax.
  if (b == '\0') {
    switch (a) {
      case 'N': return take(r.Name.view());
      case 'V': return take(r.Vorname.view());
      case 'S': return take(r.Strasse.view());
      case 'L': return take(r.Land.view());
      case 'P': return take(r.PLZ.view());
      case 'O': return take(r.Ort.view());
      case 'F': return take(r.Fax.view());
      case 'G': return take(r.Geboren.view());
      case 'E': return take(r.eMail.view());
      default: return std::nullopt;
    }
  }
  if (a == 'F') {
    switch (b) {
      case '1': return take(r.Telefon1.view());
      case '2': return take(r.Telefon2.view());
      case '3': return take(r.Telefon3.view());
      default: return std::nullopt;
    }
  }
  if (a == 'U') {
    switch (b) {
      case '0': return take(r.User0.view());
      case '1': return take(r.User1.view());
      case '2': return take(r.User2.view());
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

std::vector<std::string> ShellArguments(std::string_view entry, const store::AddressRecord& r) {
  std::vector<std::string> argv;
  const std::vector<std::string_view> words = Words(entry);
  if (words.empty()) return argv;
  // The program word is never replaced, even when it looks like a placeholder.
  argv.emplace_back(words[0]);
  for (size_t i = 1; i < words.size(); ++i)
    argv.push_back(PlaceholderValue(words[i], r).value_or(std::string(words[i])));
  return argv;
}

}  // namespace shell
