#include "browse/global_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "browse/wildcard.h"
#include "core/config.h"
#include "edit/form_fields.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "screen/main_screen.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/field_editor.h"
#include "tui/screen.h"

using namespace platform::literals;

namespace browse {

namespace {

constexpr size_t kMaxSearchWord = 40;
constexpr int kInputColumn = 13, kInputRow = 2, kInputWidth = 30;

// The 18 fields in form order, read without copying.
std::array<std::string_view, edit::kFormFields> FieldViews(const store::AddressRecord& r) {
  return {r.Name.view(),     r.Vorname.view(),   r.Strasse.view(),   r.Land.view(),     r.PLZ.view(),
          r.Ort.view(),      r.Telefon1.view(),  r.TelefonK1.view(), r.Telefon2.view(), r.TelefonK2.view(),
          r.Telefon3.view(), r.TelefonK3.view(), r.Fax.view(),       r.Geboren.view(),  r.eMail.view(),
          r.User0.view(),    r.User1.view(),     r.User2.view()};
}

// CollationChar of every byte, looked up instead of computed in the walk.
constexpr std::array<uint8_t, 256> kRaised = [] {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[size_t(b)] = platform::RaiseLetter(uint8_t(b));
  return t;
}();

// The word as the box offers it again: without one leading and one trailing star.
std::string Unframed(std::string word) {
  if (!word.empty() && word.back() == '*') word.pop_back();
  if (!word.empty() && word.front() == '*') word.erase(0, 1);
  return word;
}

std::string Framed(std::string word) {
  if (word.empty() || word.front() != '*') word.insert(0, 1, '*');
  if (word.back() != '*') word += '*';
  return word;
}

}  // namespace

SearchState& Search() {
  static SearchState state;
  return state;
}

void GlobalSearch(store::AddressList& list) {
  const int rows = tui::ScreenRows();
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t edit = tui::Color(tui::kEditColor);
  std::string& last = Search().LastSearchWord;

  tui::OpenWindow(18, rows - 7, 62, rows - 3, dialog, tui::ByLanguage("[Wildcard Suche]"_cp, "[Wildcard Search]"_cp));
  tui::WriteAt(2, 2, tui::ByLanguage("Suchwort : "_cp, "Search   : "_cp), dialog);
  tui::SetEditCursor(tui::FieldEditor().InsertMode);
  tui::WriteAt(kInputColumn, kInputRow, tui::Replicate(kInputWidth, ' '), edit);
  if (core::TheConfig().SEARCHSTR == 1)
    tui::WriteAt(kInputColumn, kInputRow, Unframed(last).substr(0, kInputWidth), edit);
  else
    last.clear();

  const tui::FieldResult r = tui::EditField(kInputColumn, kInputRow, kInputWidth, edit, false);
  std::string word = store::CollationKey(r.text);
  if (word.size() > kMaxSearchWord) word.resize(kMaxSearchWord);
  last = word;
  tui::CloseWindow();
  tui::HideCursor();
  if (word.empty() || r.exit == tui::ExitEscape) return;

  last = Framed(word);
  SearchAddresses(list, last);
}

namespace {

// A hit needs distance 0, so every letter of the pattern that is no wildcard
// must stand in the field at least as often as in the pattern: a field short
// of one is passed over without the distance rows.
class LetterNeeds {
 public:
  explicit LetterNeeds(std::string_view pattern) {
    for (char c : pattern) {
      if (c == '*' || c == '?') continue;
      const auto b = static_cast<uint8_t>(c);
      if (need_[b]++ == 0) letters_.push_back(b);
    }
  }
  // `have` counts the field's letters and is all zeros again on return.
  bool MetBy(std::string_view text, std::array<uint16_t, 256>& have) const {
    for (char c : text) ++have[static_cast<uint8_t>(c)];
    bool met = true;
    for (uint8_t b : letters_) met = met && have[b] >= need_[b];
    for (char c : text) have[static_cast<uint8_t>(c)] = 0;
    return met;
  }

 private:
  std::array<uint16_t, 256> need_{};
  std::vector<uint8_t> letters_;
};

}  // namespace

bool SearchAddresses(store::AddressList& list, std::string_view pattern, const SearchHit& onHit) {
  const LetterNeeds needs(pattern);
  std::array<uint16_t, 256> have{};
  // One buffer for the upper-cased fields (at most 255 characters each): the
  // walk over a full list must not allocate per field.
  char key[256];
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    // The records lie apart in memory: ask for the next one while this one
    // is compared.
    if (i < list.AddressCount) {
      const char* next = reinterpret_cast<const char*>(&list.Slot(i + 1));
      for (size_t at = 0; at < sizeof(store::AddressRecord); at += 64) __builtin_prefetch(next + at);
    }
    const auto fields = FieldViews(list.Slot(i));
    for (int f = 0; f < edit::kFormFields; ++f) {
      const std::string_view text = fields[size_t(f)];
      const size_t n = std::min(text.size(), sizeof key);
      for (size_t j = 0; j < n; ++j) key[j] = static_cast<char>(kRaised[static_cast<uint8_t>(text[j])]);
      const std::string_view upper(key, n);
      if (!needs.MetBy(upper, have) || WildcardDistance(1, pattern, upper) != 0) continue;
      if (!onHit(i, f, upper)) return false;
    }
  }
  tui::Beep();
  return true;
}

bool SearchAddresses(store::AddressList& list, std::string_view pattern) {
  return SearchAddresses(list, pattern, [&list](int index, int field, std::string_view text) {
    return ShowSearchHit(list, index, field, text);
  });
}

bool ShowSearchHit(store::AddressList& list, int index, int field, std::string_view text) {
  const uint8_t screenColor = tui::Color(tui::kScreenColor);
  const uint8_t dialog = tui::Color(tui::kDialogColor);
  const uint8_t accent = tui::Color(tui::kDialogAccentColor);
  list.CurrentIndex = index;
  screen::ShowAddress(list, index, screenColor);
  const edit::FormField& f = edit::FormFields()[size_t(field)];
  tui::WriteAbs(screen::kAddrX1 + f.x, screen::kAddrY1 + f.y, text, dialog);

  const int rows = tui::ScreenRows();
  tui::OpenWindow(22, rows - 7, 58, rows - 3, dialog);
  tui::WriteHotkeys(3, 2, tui::ByLanguage("Suche [A^]bbrechen [W^]iederholen"_cp, "[A^]bort [R^]epeat search"_cp),
                    accent);
  bool goOn = false;
  for (;;) {
    const uint8_t key = tui::UpKey(tui::ReadKey());
    if (key == keys::kExtended) {
      (void)tui::ReadKey();
      continue;
    }
    if (key == 'W' || (tui::English() && key == 'R')) {
      goOn = true;
      break;
    }
    if (key == 'A' || key == keys::kEsc) break;
  }
  tui::CloseWindow();
  if (!goOn) screen::ShowAddress(list, index, screenColor);
  return goOn;
}

}  // namespace browse
