// Envelopes: the layouts the user describes in UMSCHLAG.PLK (program
// directory), read anew each time, with placeholders for the fields of the
// own and the current address, each led by the printer codes chosen for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {
struct AddressList;
struct AddressRecord;
}

namespace exports {

inline constexpr size_t kMaxLayouts = 10;       // further layouts are ignored
inline constexpr size_t kMaxLayoutLines = 50;   // further lines of a layout are ignored
inline constexpr size_t kMaxLayoutName = 50;
inline constexpr size_t kMaxCodes = 10;

struct EnvelopeLayout {
  std::string name;
  std::vector<std::string> lines;  // placeholders already replaced
};

// Printer-code notation: each "#" followed by a decimal number gives the
// character of that code (taken modulo 256); everything else is skipped.
// At most maxCodes characters.
std::string PrinterCodes(std::string_view text, size_t maxCodes = kMaxCodes);

// Reads the file line by line; bytes may come in pieces of any size.
class EnvelopeReader {
 public:
  EnvelopeReader(const store::AddressRecord& own, const store::AddressRecord& current);
  void Feed(std::string_view bytes);
  std::vector<EnvelopeLayout> Finish();

 private:
  enum class Section { Outside, Layout, Codes };
  void HandleLine(std::string line);
  void CodeEntry(std::string_view line);
  std::string Replace(std::string line) const;

  std::array<std::string, 13> values_;  // [1..12] by placeholder
  std::array<std::string, 13> codes_;   // [0] DEFAULT, [1..12] by placeholder
  std::vector<EnvelopeLayout> layouts_;
  Section section_ = Section::Outside;
  bool keepLayout_ = false;
  std::string line_;
};

// The layouts of a file's bytes.
std::vector<EnvelopeLayout> ReadEnvelopeLayouts(std::string_view fileBytes, const store::AddressRecord& own,
                                                const store::AddressRecord& current);

// The job of one layout: its lines, each with a line end, then a form feed
// with a line end.
std::string EnvelopeJob(const EnvelopeLayout& layout);

// The first address marked as the own one, 0 if none: the sender.
int32_t OwnAddress(const store::AddressList& list);

// Export entry 2 (an own address is marked): the choice of layouts, and the
// current address printed on the chosen one.
void PrintEnvelope(const store::AddressList& list);

}  // namespace exports
