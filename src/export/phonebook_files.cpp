#include "export/phonebook_files.h"

#include "tel/phone_number.h"

namespace exports {
namespace {

constexpr std::string_view kEol = "\r\n";

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<uint8_t>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<uint8_t>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

std::string_view Telephone(const store::AddressRecord& r, int n) {
  return n == 1 ? r.Telefon1.view() : n == 2 ? r.Telefon2.view() : r.Telefon3.view();
}

std::string_view TelephoneNote(const store::AddressRecord& r, int n) {
  return n == 1 ? r.TelefonK1.view() : n == 2 ? r.TelefonK2.view() : r.TelefonK3.view();
}

std::string FaxPrefix(std::string_view digits, const PhoneBookSettings& settings) {
  return digits.front() != '0' ? settings.areaCode : std::string();
}

// The lines of one address in either telephone book: lead + number + sep +
// name (+ note) + tail, one per telephone, then the fax.
void AppendNumbers(std::string& out, const store::AddressRecord& r, const PhoneBookSettings& settings,
                   std::string_view lead, std::string_view sep, std::string_view tail) {
  const std::string name = PhoneBookName(r);
  for (int n = 1; n <= 3; ++n) {
    const std::string digits = tel::NormalizeNumber(Telephone(r, n));
    if (digits.empty()) continue;
    out.append(lead).append(TelephonePrefix(r, n, settings)).append(digits).append(sep).append(name);
    const std::string_view note = TelephoneNote(r, n);
    if (!note.empty()) out.append(" (").append(note).append(")");
    out.append(tail).append(kEol);
  }
  const std::string fax = tel::NormalizeNumber(r.Fax.view());
  if (!fax.empty())
    out.append(lead).append(FaxPrefix(fax, settings)).append(fax).append(sep).append(name).append(" (FAX)")
        .append(tail).append(kEol);
}

}  // namespace

std::string PhoneBookName(const store::AddressRecord& r) {
  std::string name = r.Name.get();
  if (!r.Vorname.empty()) name.append(" ").append(r.Vorname.view());
  return name;
}

std::string TelephonePrefix(const store::AddressRecord& r, int n, const PhoneBookSettings& settings) {
  const std::string_view land = r.Land.view();
  if (!land.empty() && land != "D")
    return settings.countryPrefix ? std::string(Trimmed(settings.countryPrefix(land))) : std::string();
  const std::string_view stored = Telephone(r, n);
  return !stored.empty() && stored.front() != '0' ? settings.areaCode : std::string();
}

std::string CallerIdBook(const store::AddressList& list, const PhoneBookSettings& settings) {
  std::string out = settings.exportPrefix + ";??" "?/analog";  // split: "??/" is a trigraph
  out += kEol;
  for (int32_t i = 1; i <= list.AddressCount; ++i)
    AppendNumbers(out, list.Slot(i), settings, settings.exportPrefix, ";", "");
  return out;
}

std::string CapiTelBook(const store::AddressList& list, const PhoneBookSettings& settings) {
  std::string out;
  for (int32_t i = 1; i <= list.AddressCount; ++i) AppendNumbers(out, list.Slot(i), settings, "", "|", "|*|*|*|*|1|*");
  return out;
}

std::string FaxWorksBook(const store::AddressList& list) {
  std::string out;
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    if (r.Fax.empty()) continue;
    out.append(r.Name.view()).append(",,").append(r.Fax.view()).append(",,").append(r.Vorname.view()).append(",")
        .append(r.Telefon1.view()).append(kEol);
  }
  return out;
}

}  // namespace exports
