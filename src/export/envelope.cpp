/*
 * Builds envelope print jobs from UMSCHLAG.PLK. EnvelopeReader takes the file's bytes in any
 * chunks and splits them into lines. UMSCHLAG…ENDUMSCHLAG sections become named layouts, and
 * SCHRIFT…ENDSCHRIFT sections set printer codes per placeholder. Placeholders in a layout line are
 * filled in as soon as the line is read, from the codes known so far plus a field of the own (MY…)
 * or current address, so code sections must come before the layouts they affect. PrintEnvelope
 * reads the file, lets the user pick a layout and prints it.
 */
#include "export/envelope.h"

#include <cstdio>
#include <memory>

#include "core/config.h"
#include "core/log.h"
#include "export/export_menu.h"
#include "export/printer.h"
#include "platform/cp850.h"
#include "platform/program_dir.h"
#include "screen/key_bar.h"
#include "store/address_list.h"
#include "tui/dialogs.h"
#include "tui/screen.h"

namespace exports {

using namespace platform::literals;

namespace {

constexpr size_t kMaxLine = 255;

// In table order: the own address's fields first, so that MYNAME is taken
// before NAME can be found inside it.
constexpr std::array<std::string_view, 13> kPlaceholders = {
    "DEFAULT", "MYVORNAME", "MYNAME", "MYSTRASSE", "MYLAND", "MYPLZ", "MYORT",
    "VORNAME", "NAME",      "STRASSE", "LAND",    "PLZ",    "ORT"};

// Works byte for byte, so the result keeps the length of s and positions found in it hold for s.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(platform::RaiseLetter(static_cast<uint8_t>(c)));
  return out;
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Closes the file on every return; unique_ptr never passes a null pointer from fopen to it.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string PrinterCodes(std::string_view text, size_t maxCodes) { return core::CodeList(text, maxCodes); }

EnvelopeReader::EnvelopeReader(const store::AddressRecord& own, const store::AddressRecord& current) {
  const store::AddressRecord* records[] = {&own, &current};
  for (int k = 0; k < 2; ++k) {
    const store::AddressRecord& r = *records[k];
    // Placeholder p takes values_[p]: the own address fills 1 to 6 and the current one 7 to 12.
    // Slot 0 is for DEFAULT, which has codes but no value.
    std::string* v = &values_[1 + 6 * k];
    v[0] = r.Vorname.get();
    v[1] = r.Name.get();
    v[2] = r.Strasse.get();
    v[3] = r.Land.get();
    v[4] = r.PLZ.get();
    v[5] = r.Ort.get();
  }
}

// A line may span Feed calls because line_ carries the unfinished part over; bytes past the kept
// length are dropped until the next LF.
void EnvelopeReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n') {
      HandleLine(std::move(line_));
      line_.clear();
    } else if (line_.size() <= kMaxLine) {
      line_ += c;  // one more than fits, to tell a CR ending a full line
    }
  }
}

// Handles a last line without LF and resets the section, so a file ending inside a section leaves
// no state behind.
std::vector<EnvelopeLayout> EnvelopeReader::Finish() {
  if (!line_.empty()) HandleLine(std::move(line_));
  line_.clear();
  section_ = Section::Outside;
  return std::move(layouts_);
}

void EnvelopeReader::HandleLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  const std::string up = Upper(line);
  switch (section_) {
    case Section::Outside:
      if (StartsWith(up, "UMSCHLAG")) {
        section_ = Section::Layout;
        // Past kMaxLayouts the section is still followed to its ENDUMSCHLAG, but its name and
        // lines are dropped.
        keepLayout_ = layouts_.size() < kMaxLayouts;
        if (!keepLayout_) break;
        EnvelopeLayout layout;
        // The name is what follows the first blank; without a blank the layout's name is empty.
        if (size_t blank = line.find(' '); blank != std::string::npos)
          layout.name = std::string(Trim(std::string_view(line).substr(blank + 1)).substr(0, kMaxLayoutName));
        layouts_.push_back(std::move(layout));
      } else if (StartsWith(up, "SCHRIFT")) {
        section_ = Section::Codes;
      }
      break;
    case Section::Layout:
      // The end keyword may stand anywhere in the line and is checked before the line limit, so a
      // full layout still closes.
      if (up.find("ENDUMSCHLAG") != std::string::npos) {
        section_ = Section::Outside;
      } else if (keepLayout_ && layouts_.back().lines.size() < kMaxLayoutLines) {
        layouts_.back().lines.push_back(line.empty() ? line : Replace(std::move(line)));
      }
      break;
    case Section::Codes:
      if (up.find("ENDSCHRIFT") != std::string::npos) section_ = Section::Outside;
      else CodeEntry(line);
      break;
  }
}

// An entry without codes takes the DEFAULT codes as they stand when it is read; a later DEFAULT
// line does not change it.
void EnvelopeReader::CodeEntry(std::string_view line) {
  line = Trim(line);
  const std::string up = Upper(line);
  size_t blank = line.find(' ');
  if (StartsWith(up, kPlaceholders[0])) {
    codes_[0] = blank == std::string_view::npos ? std::string() : PrinterCodes(line.substr(blank + 1));
    return;
  }
  for (size_t p = 1; p < kPlaceholders.size(); ++p) {
    if (!StartsWith(up, kPlaceholders[p])) continue;
    codes_[p] = blank == std::string_view::npos ? codes_[0] : PrinterCodes(line.substr(blank + 1));
  }
}

// Only the first occurrence of each placeholder is replaced. For 'NAME ORT' with no codes, Name
// 'Meier' and Ort 'Bonn', NAME at 0 becomes 'Meier' and the search copy gets five filler bytes.
// ORT is then found at 6 in both strings, giving 'Meier Bonn'.
std::string EnvelopeReader::Replace(std::string line) const {
  // The search copy gets a filler where codes and values went in, so that
  // positions stay in step and no placeholder is found inside a value.
  std::string up = Upper(line);
  for (size_t p = 1; p < kPlaceholders.size(); ++p) {
    size_t at = up.find(kPlaceholders[p]);
    if (at == std::string::npos) continue;
    std::string insert = codes_[p] + values_[p];
    line.replace(at, kPlaceholders[p].size(), insert);
    up.replace(at, kPlaceholders[p].size(), std::string(insert.size(), '\0'));
  }
  if (line.size() > kMaxLine) line.resize(kMaxLine);
  return line;
}

std::vector<EnvelopeLayout> ReadEnvelopeLayouts(std::string_view fileBytes, const store::AddressRecord& own,
                                                const store::AddressRecord& current) {
  EnvelopeReader reader(own, current);
  reader.Feed(fileBytes);
  return reader.Finish();
}

// Lines 'A' and 'B' give 'A\r\nB\r\n\f\r\n'; the form feed ejects the envelope.
std::string EnvelopeJob(const EnvelopeLayout& layout) {
  std::string job;
  for (const std::string& line : layout.lines) job += line + "\r\n";
  job += "\f\r\n";
  return job;
}

int32_t OwnAddress(const store::AddressList& list) {
  for (int32_t i = 1; i <= list.AddressCount; ++i)
    if (store::IsOwnAddress(list.Slot(i))) return i;
  return 0;
}

void PrintEnvelope(const store::AddressList& list) {
  int32_t own = OwnAddress(list);
  // Without an own address or a valid current record, the function returns with no message.
  if (own == 0 || list.CurrentIndex < 1 || list.CurrentIndex > list.AddressCount) return;
  const store::AddressRecord& current = list.Slot(list.CurrentIndex);

  std::vector<EnvelopeLayout> layouts;
  {
    const std::string path = platform::ProgramDir() + "UMSCHLAG.PLK";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    EnvelopeReader reader(list.Slot(own), current);
    bool readable = file != nullptr;
    char buffer[4096];
    // Reading stops at the first short read. An error there, like a failed open, shows the error
    // box instead of using a partial file.
    while (readable) {
      size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
      reader.Feed(std::string_view(buffer, n));
      if (n < sizeof buffer) {
        readable = !std::ferror(file.get());
        break;
      }
    }
    if (!readable) {
      tui::MessageBox(tui::ByLanguage("[Fehler]", "[Error]"),
                      {tui::ByLanguage("Kann Datei »UMSCHLAG.PLK« nicht öffnen!"_cp, "Cannot open »UMSCHLAG.PLK«!"_cp)},
                      true, 17, 9, 63, 15);
      return;
    }
    layouts = reader.Finish();
  }
  if (layouts.empty()) return;

  screen::DrawKeyBar(screen::KeyBarExport);
  const int count = static_cast<int>(layouts.size());
  tui::OpenWindow(10, 5, 70, count + 6, tui::Color(tui::kScreenColor), "[Umschlag]");
  for (int i = 0; i < count; ++i) tui::WriteCentered(i + 1, layouts[size_t(i)].name, tui::Color(tui::kLabelColor));
  // A result above 0 is the 1-based number of the chosen layout; anything else prints nothing.
  int chosen = RunSelectionBar(count, 57);
  if (chosen > 0) {
    PrinterOpen();
    PrinterWrite(EnvelopeJob(layouts[size_t(chosen - 1)]));
    PrinterClose();
    core::LogAction(std::string("│ Briefumschlag "_cp) + current.Name.get() + " " + current.Vorname.get());
  }
  tui::CloseWindow();
  screen::DrawKeyBar(screen::KeyBarMain);
}

}  // namespace exports
