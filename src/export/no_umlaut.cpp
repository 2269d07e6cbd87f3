/*
 * Spells the seven code page 850 umlaut and ß bytes as two letters and caps the result at 255
 * characters; NoUmlaut does this only when DRUCKERNOUMLAUT is set.
 */
#include "export/no_umlaut.h"

#include "core/config.h"

namespace exports {

namespace {

constexpr size_t kMaxText = 255;

const char* Spelled(unsigned char c) {
  switch (c) {
    case 0x84: return "ae";
    case 0x94: return "oe";
    case 0x81: return "ue";
    case 0x8E: return "Ae";
    case 0x99: return "Oe";
    case 0x9A: return "Ue";
    case 0xE1: return "ss";
    default: return nullptr;
  }
}

}  // namespace

std::string ReplaceUmlauts(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (const char* two = Spelled(static_cast<unsigned char>(c))) out += two;
    else out += c;
    // A two-letter spelling at length 254 gives 256, which the resize below cuts back to 255.
    if (out.size() >= kMaxText) break;
  }
  if (out.size() > kMaxText) out.resize(kMaxText);
  return out;
}

std::string NoUmlaut(std::string_view text) {
  if (!core::TheConfig().DRUCKERNOUMLAUT) return std::string(text);
  return ReplaceUmlauts(text);
}

}  // namespace exports
