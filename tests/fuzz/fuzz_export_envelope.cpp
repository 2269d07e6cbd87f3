// UMSCHLAG.PLK on any bytes: the tables keep their limits, and the bytes fed
// whole or in small pieces give the same layouts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "export/envelope.h"
#include "store/address_record.h"

namespace {

// Builds a record from the given name, first name and town; street, postcode and country are the
// same for every record it makes.
store::AddressRecord Person(const char* name, const char* vorname, const char* ort) {
  store::AddressRecord r;
  r.Name.assign_clean(name);
  r.Vorname.assign_clean(vorname);
  r.Strasse.assign_clean("NAME-Strasse 1");  // a value that holds a placeholder
  r.PLZ.assign_clean("12345");
  r.Ort.assign_clean(ort);
  r.Land.assign_clean("D");
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Both records are built once, on the first input, and shared by every later run.
  static const store::AddressRecord own = Person("Selbst", "Ich", "Heimat");
  static const store::AddressRecord current = Person("ORTNAME", "VORNAME", "MYORT");
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Parses the whole input in one call, filling layouts from the own and the current address.
  std::vector<exports::EnvelopeLayout> layouts = exports::ReadEnvelopeLayouts(bytes, own, current);
  if (layouts.size() > exports::kMaxLayouts) std::abort();
  for (const exports::EnvelopeLayout& l : layouts) {
    if (l.name.size() > exports::kMaxLayoutName || l.lines.size() > exports::kMaxLayoutLines) std::abort();
    for (const std::string& line : l.lines)
      if (line.size() > 255) std::abort();
    std::string job = exports::EnvelopeJob(l);
    // Each print job is at least three bytes and ends in form feed, CR, LF.
    if (job.size() < 3 || job.substr(job.size() - 3) != "\f\r\n") std::abort();
  }

  // Piece size 1 to 7 comes from byte 0: data[0] = 10 gives 10 % 7 + 1 = 4. Empty input uses 1,
  // and the loop below then feeds nothing.
  size_t piece = size == 0 ? 1 : size_t(data[0] % 7) + 1;
  exports::EnvelopeReader reader(own, current);
  // Pieces cut lines at any byte, so the reader must carry partial text across Feed calls to match
  // the whole-input result.
  for (size_t i = 0; i < bytes.size(); i += piece) reader.Feed(bytes.substr(i, piece));
  std::vector<exports::EnvelopeLayout> again = reader.Finish();
  if (again.size() != layouts.size()) std::abort();
  for (size_t i = 0; i < again.size(); ++i)
    if (again[i].name != layouts[i].name || again[i].lines != layouts[i].lines) std::abort();

  // The same bytes also go through the printer-code reader, whose result must stay within
  // kMaxCodes.
  std::string codes = exports::PrinterCodes(bytes);
  if (codes.size() > exports::kMaxCodes) std::abort();
  return 0;
}
