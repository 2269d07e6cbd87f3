/*
 * Merges vCards from files into the address list and the sync state, and formats one summary per
 * file. ImportFiles first indexes the existing addresses by UID and by name key, then maps each
 * card and matches it by its UID, or else by the lowest-numbered address of the same name not yet
 * claimed by a UID in this import. A match is overwritten when its content hash differs; an
 * unmatched card is appended unless the list is full. Changed records are collected for the
 * journal, new UIDs go into the state, and the list is sorted once at the end. ReadInputs supplies
 * the files from a single file or from the sorted .vcf entries of a directory.
 */
#include "card/import.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "card/uid.h"
#include "card/vcard_reader.h"
#include "platform/cp850.h"
#include "platform/files.h"

namespace card {

// Unreadable, truncated and card-less files are errors; bad lines, cut fields or replaced
// characters alone are not.
bool IsError(const FileSummary& s) { return s.unreadable || s.truncated || s.noCard; }

namespace {

// Compares by hash, so records with equal RecordHash count as the same content.
bool SameContent(const store::AddressRecord& a, const store::AddressRecord& b) { return RecordHash(a) == RecordHash(b); }

}  // namespace

ImportResult ImportFiles(store::AddressList& list, State& state, const Labels& labels,
                         const std::vector<InputFile>& files) {
  ImportResult result;
  const UidAssignment uids = AssignUids(list, state);
  // Room for every address the list can hold, so that no table grows midway.
  const size_t room = size_t(store::MaxAddresses) + 1;
  // Per UID: the address that has it (0 = none yet) and its state entry (-1 = none);
  // one table, so that each card looks its UID up once.
  struct UidPlace {
    int32_t at = 0;
    int entry = -1;
  };
  std::unordered_map<std::string, UidPlace> byUid;
  // byUid takes the existing UIDs, the UIDs in the state and the UIDs of new cards.
  byUid.reserve(room + state.entries.size());
  std::unordered_multimap<uint64_t, int32_t> byName;
  byName.reserve(room);
  // An address that a card of this import has given its UID is found by that
  // UID only: two people of the same name in one file stay two.
  std::vector<char> claimed(room, 0);
  // Existing addresses are indexed before any card is read; each UID from AssignUids points to its
  // slot.
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    byUid[uids.uid[size_t(i)]].at = i;
    byName.emplace(NameKey(list.Slot(i)), i);
  }
  // Among addresses sharing the name key, returns the lowest slot not claimed by a UID in this
  // import, or 0 for none. E.g. slots 4 and 9 share a key and 4 is claimed: 9 is returned.
  auto unclaimedByName = [&](uint64_t key) {
    auto [lo, hi] = byName.equal_range(key);
    int32_t best = 0;
    for (auto it = lo; it != hi; ++it)
      if (!claimed[size_t(it->second)] && (best == 0 || it->second < best)) best = it->second;
    return best;
  };
  // Only the first state entry of a UID is linked, so later entries with the same UID are not
  // updated here.
  for (size_t e = 0; e < state.entries.size(); ++e) {
    UidPlace& place = byUid[state.entries[e].uid];
    if (place.entry < 0) place.entry = int(e);
  }
  state.entries.reserve(state.entries.size() + room);
  result.changed.reserve(room);
  CardMapper mapper(labels);
  Mapped m;
  bool modified = false;
  for (const InputFile& f : files) {
    FileSummary s;
    s.name = f.name;
    if (f.unreadable) {
      s.unreadable = true;
      result.files.push_back(s);
      continue;
    }
    const ReadResult read = ReadVCards(std::string_view(f.bytes));
    s.badLines = read.badLines;
    s.truncated = read.truncated;
    // Card-less only when the file has non-blank bytes yet yields no card and does not end inside
    // one; an empty or blank file gets neither flag.
    s.noCard = read.cards.empty() && !read.truncated && f.bytes.find_first_not_of(" \t\r\n") != std::string::npos;
    for (const Card& c : read.cards) {
      // mapper and m are reused for every card; Map resets m each time.
      mapper.Map(c, m);
      if (c.wrongEncoding) ++s.notUtf8;
      s.cut += m.cut;
      s.skipped += m.skipped;
      s.replaced += m.replaced;
      // Name and first name are checked after Map's FN and ORG fallbacks; a card left without both
      // is counted and dropped.
      if (!m.hasName) {
        ++s.noName;
        continue;
      }
      const uint64_t nameKey = NameKey(m.record);
      int32_t at = 0;
      UidPlace* place = nullptr;
      // Looking up an unknown UID inserts an entry with at 0 and entry -1; place points into
      // byUid.
      if (!m.uid.empty()) {
        place = &byUid[m.uid];
        at = place->at;
      }
      // Without a UID hit the name decides, and that includes a UID known only from the state.
      if (at == 0) at = unclaimedByName(nameKey);
      if (at > 0) {
        store::AddressRecord& r = list.Slot(at);
        // Kennung and MemoDatei are copied from the existing record before comparing, so a card
        // never changes them and they never count as a difference.
        m.record.Kennung = r.Kennung;
        m.record.MemoDatei = r.MemoDatei;
        if (SameContent(r, m.record)) {
          ++s.unchanged;
        } else {
          r = m.record;
          result.changed.push_back(r);
          ++s.updated;
          modified = true;
        }
      } else {
        // With the list full the card is counted as skipped and result.full is set.
        if (list.AddressCount >= store::MaxAddresses) {
          result.full = true;
          ++s.skipped;
          continue;
        }
        ++list.AddressCount;
        list.Slots[size_t(list.AddressCount)] = std::make_unique<store::AddressRecord>(m.record);
        at = list.AddressCount;
        result.changed.push_back(m.record);
        ++s.added;
        modified = true;
      }
      // Registers the slot under the card's name key, so a later card of the same name can match
      // it unless a UID claims it.
      byName.emplace(nameKey, at);
      // Only cards with a UID claim their address and touch the state; a name-only match stays
      // open to later cards.
      if (place) {
        place->at = at;
        claimed[size_t(at)] = 1;
        // Remember a UID that cannot be derived, so that exports keep it.
        if (place->entry < 0) {
          StateEntry e;
          e.uid = m.uid;
          e.nameKey = nameKey;
          e.recordHash = RecordHash(m.record);
          place->entry = int(state.entries.size());
          state.entries.push_back(std::move(e));
        } else {
          StateEntry& e = state.entries[size_t(place->entry)];
          e.nameKey = nameKey;
          // The hash is refreshed only for entries without a file; an entry tied to a file keeps
          // its stored hash.
          if (e.file.empty()) e.recordHash = RecordHash(m.record);
        }
      }
    }
    result.files.push_back(s);
  }
  // Sorting once at the end keeps slot numbers stable during the loop, which byName, byUid and
  // claimed all rely on.
  if (modified && list.AddressCount > 1) store::SortAddresses(list, 1, list.AddressCount);
  if (modified) list.DataModified = true;
  return result;
}

namespace {

// The words of a summary line in one language.
struct SummaryWords {
  const char* unreadable;
  const char* added;
  const char* updated;
  const char* unchanged;
  const char* cut;
  const char* skipped;
  const char* replaced;
  const char* noName;
  const char* badLines;
  const char* notUtf8;
  const char* truncated;
  const char* noCard;
};

// The order of the strings must match the order of the fields in SummaryWords.
constexpr SummaryWords kEnglish{": cannot be read", " added, ", " updated, ", " unchanged, ", " cut, ",
                                " skipped, ", " characters replaced", " without a name", " unreadable lines",
                                " not in UTF-8 (read as Latin-1)", "; the file ends inside a vCard",
                                "; no vCard in the file"};
constexpr SummaryWords kGerman{": nicht lesbar", " neu, ", " geändert, ", " gleich, ", " gekürzt, ",
                               " übersprungen, ", " Zeichen ersetzt", " ohne Namen", " unlesbare Zeilen",
                               " nicht in UTF-8 (als Latin-1 gelesen)", "; die Datei endet mitten in einer vCard",
                               "; keine vCard in der Datei"};

}  // namespace

// An unreadable file gets only its name and marker. Otherwise the six counts always appear, and
// the rest only when non-zero: 2 added and 1 updated give 'a.vcf: 2 added, 1 updated, 0 unchanged,
// 0 cut, 0 skipped, 0 characters replaced'.
std::string SummaryLine(const FileSummary& s, bool english) {
  const SummaryWords& w = english ? kEnglish : kGerman;
  const std::string& name = s.name;
  if (s.unreadable) return name + w.unreadable;
  auto n = [](int v) { return std::to_string(v); };
  std::string line = name + ": " + n(s.added) + w.added + n(s.updated) + w.updated + n(s.unchanged) + w.unchanged +
                     n(s.cut) + w.cut + n(s.skipped) + w.skipped + n(s.replaced) + w.replaced;
  if (s.noName) line += ", " + n(s.noName) + w.noName;
  if (s.badLines) line += ", " + n(s.badLines) + w.badLines;
  if (s.notUtf8) line += ", " + n(s.notUtf8) + w.notUtf8;
  if (s.truncated) line += w.truncated;
  if (s.noCard) line += w.noCard;
  return line;
}

// A path that cannot be opened as a directory is read as one file; if that also fails, one entry
// marked unreadable is returned.
std::vector<InputFile> ReadInputs(const std::string& path) {
  std::vector<InputFile> files;
  DIR* d = ::opendir(path.c_str());
  if (!d) {
    InputFile f;
    f.name = path;
    f.unreadable = !platform::IsRegularFile(path) || !platform::ReadWholeFile(path, f.bytes);
    files.push_back(std::move(f));
    return files;
  }
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    // Names need something before the suffix, must not start with a dot, and must end in exactly
    // .vcf or .VCF; mixed case such as .Vcf is left out.
    if (n.size() > 4 && n[0] != '.' && (n.substr(n.size() - 4) == ".vcf" || n.substr(n.size() - 4) == ".VCF"))
      names.push_back(n);
  }
  ::closedir(d);
  // Byte-wise order fixes the import order, which decides name matches between cards from several
  // files.
  std::sort(names.begin(), names.end());
  // A trailing slash is not doubled when file names are joined to the directory.
  const std::string base = path.back() == '/' ? path : path + "/";
  for (const std::string& n : names) {
    InputFile f;
    f.name = base + n;
    f.unreadable = !platform::IsRegularFile(f.name) || !platform::ReadWholeFile(f.name, f.bytes);
    files.push_back(std::move(f));
  }
  return files;
}

}  // namespace card
