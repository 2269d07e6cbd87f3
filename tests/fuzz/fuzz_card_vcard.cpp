// The vCard reader and the import mapping on any bytes: every field within
// its capacity, and what the writer makes of the result reads back as one
// whole card. The same bytes taken as a record must export as one whole card,
// and the state file reader gets them too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "card/mapping.h"
#include "card/sync_state.h"
#include "card/vcard_reader.h"
#include "store/address_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const card::Labels labels = card::DefaultLabels();
  const card::ReadResult read = card::ReadVCards(bytes);
  for (const card::Card& c : read.cards) {
    const card::Mapped m = card::CardToRecord(c, labels);
    const store::AddressRecord& r = m.record;
    if (r.Name.len > 30 || r.Vorname.len > 30 || r.PLZ.len > 10 || r.Land.len > 3 || r.Geboren.len > 10 ||
        r.User0.len > 55 || r.eMail.len > 55 || r.TelefonK3.len > 15)
      std::abort();
    if (store::GetGruppen(r) > 0x1FF) std::abort();
    const std::string again = card::RecordToVCard(r, m.uid, card::Version::V4, labels);
    const card::ReadResult back = card::ReadVCards(again);
    if (back.cards.size() != 1 || back.badLines != 0 || back.truncated) std::abort();
  }
  // The bytes as a record of the data file: any record must give one whole card.
  if (size >= store::kRecordSize) {
    store::AddressRecord r;
    std::memcpy(&r, data, store::kRecordSize);
    store::NormaliseRecord(r);
    for (const auto v : {card::Version::V3, card::Version::V4}) {
      const card::ReadResult back = card::ReadVCards(card::RecordToVCard(r, "u", v, labels));
      if (back.cards.size() != 1 || back.badLines != 0 || back.truncated) std::abort();
    }
  }
  const card::State state = card::ParseState(bytes);
  if (card::ParseState(card::SerialiseState(state)).entries.size() != state.entries.size()) std::abort();
  return 0;
}
