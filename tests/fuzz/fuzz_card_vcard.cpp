// The vCard reader and the import mapping on any bytes: every field within
// its capacity, and what the writer makes of the result reads back as one
// whole card. The same bytes taken as a record must export as one whole card,
// and the state file reader gets them too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "card/mapping.h"
#include "card/sync_state.h"
#include "card/vcard_reader.h"
#include "store/address_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const card::Labels labels = card::DefaultLabels();
  const card::ReadResult read = card::ReadVCards(bytes);
  // Read from bytes of its own and moved, the result must stay the same:
  // its views point into what it keeps, not into the moved-from object.
  {
    card::ReadResult owned = card::ReadVCards(std::string(bytes));
    const card::ReadResult moved = std::move(owned);
    if (moved.cards.size() != read.cards.size() || moved.badLines != read.badLines || moved.truncated != read.truncated)
      std::abort();
    for (size_t i = 0; i < read.cards.size(); ++i) {
      const card::Card &a = read.cards[i], &b = moved.cards[i];
      if (a.version != b.version || a.wrongEncoding != b.wrongEncoding || a.props.size() != b.props.size()) std::abort();
      for (size_t k = 0; k < a.props.size(); ++k) {
        const card::Property &p = a.props[k], &q = b.props[k];
        if (p.name != q.name || p.value != q.value || p.params.size() != q.params.size()) std::abort();
        for (size_t j = 0; j < p.params.size(); ++j)
          if (p.params[j].name != q.params[j].name || p.params[j].value != q.params[j].value) std::abort();
      }
    }
  }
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
