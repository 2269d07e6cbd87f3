#include "card/uid.h"

#include <cstring>
#include <unordered_map>

namespace card {

uint64_t Fnv64(std::string_view bytes, uint64_t h) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string Hex64(uint64_t v) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[size_t(i)] = kHex[v & 15];
  return s;
}

uint64_t NameKey(const store::AddressRecord& r) {
  uint64_t h = Fnv64(r.Name.view());
  h = Fnv64(std::string_view("\0", 1), h);
  return Fnv64(r.Vorname.view(), h);
}

uint64_t RecordHash(const store::AddressRecord& r) {
  store::AddressRecord copy = r;
  store::NormaliseRecord(copy);
  copy.Kennung = 0;
  copy.MemoDatei.assign_clean("");
  // Eight bytes at a time (464 = 58 words): the hash runs for every card of an import.
  static_assert(sizeof copy % 8 == 0);
  uint64_t h = 0xcbf29ce484222325ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&copy);
  for (size_t i = 0; i < sizeof copy; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  return h == 0 ? 1 : h;  // 0 means "none" in the state
}

std::string DerivedUid(const store::AddressRecord& r, int occurrence) {
  uint64_t h = NameKey(r);
  if (occurrence > 0) h = Fnv64(std::to_string(occurrence), Fnv64("#", h));
  return "pelk-" + Hex64(h);
}

UidAssignment AssignUids(const store::AddressList& list, const State& state) {
  const size_t n = size_t(list.AddressCount);
  UidAssignment a;
  a.uid.resize(n + 1);
  a.entry.assign(n + 1, -1);
  std::unordered_multimap<uint64_t, int> byName;
  for (size_t i = 0; i < state.entries.size(); ++i) byName.emplace(state.entries[i].nameKey, int(i));
  std::vector<char> taken(state.entries.size(), 0);
  std::vector<uint64_t> keys(n + 1), hashes(n + 1);
  // First the entries whose record is unchanged, then any of the same name.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 1; i <= n; ++i) {
      if (a.entry[i] >= 0) continue;
      const store::AddressRecord& r = list.Slot(int32_t(i));
      if (pass == 0) keys[i] = NameKey(r);
      auto [lo, hi] = byName.equal_range(keys[i]);
      if (lo == hi) continue;
      // The record hash only where the state knows the name: most exports have no state.
      if (pass == 0) hashes[i] = RecordHash(r);
      int best = -1;
      for (auto it = lo; it != hi; ++it) {
        const int e = it->second;
        if (taken[size_t(e)]) continue;
        if (pass == 1 || state.entries[size_t(e)].recordHash == hashes[i]) {
          if (best < 0 || e < best) best = e;
        }
      }
      if (best >= 0) {
        taken[size_t(best)] = 1;
        a.entry[i] = best;
        a.uid[i] = state.entries[size_t(best)].uid;
      }
    }
  }
  std::unordered_map<uint64_t, int> seen;
  std::unordered_map<std::string, int> used;
  for (const StateEntry& e : state.entries) used[e.uid] = 1;
  for (size_t i = 1; i <= n; ++i) {
    if (a.entry[i] >= 0) continue;
    int occurrence = seen[keys[i]]++;
    std::string uid = DerivedUid(list.Slot(int32_t(i)), occurrence);
    // Never hand out a UID that belongs to another address.
    while (used.count(uid)) uid = DerivedUid(list.Slot(int32_t(i)), ++occurrence + 1000);
    used[uid] = 1;
    a.uid[i] = uid;
  }
  return a;
}

}  // namespace card
