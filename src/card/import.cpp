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

bool IsError(const FileSummary& s) { return s.unreadable || s.truncated || s.noCard; }

namespace {

bool SameContent(const store::AddressRecord& a, const store::AddressRecord& b) { return RecordHash(a) == RecordHash(b); }

}  // namespace

ImportResult ImportFiles(store::AddressList& list, State& state, const Labels& labels,
                         const std::vector<InputFile>& files) {
  ImportResult result;
  const UidAssignment uids = AssignUids(list, state);
  std::unordered_map<std::string, int32_t> byUid;
  std::unordered_multimap<uint64_t, int32_t> byName;
  // An address that a card of this import has given its UID is found by that
  // UID only: two people of the same name in one file stay two.
  std::vector<char> claimed(size_t(store::MaxAddresses) + 1, 0);
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    byUid.emplace(uids.uid[size_t(i)], i);
    byName.emplace(NameKey(list.Slot(i)), i);
  }
  auto unclaimedByName = [&](uint64_t key) {
    auto [lo, hi] = byName.equal_range(key);
    int32_t best = 0;
    for (auto it = lo; it != hi; ++it)
      if (!claimed[size_t(it->second)] && (best == 0 || it->second < best)) best = it->second;
    return best;
  };
  std::unordered_map<std::string, int> stateByUid;
  for (size_t e = 0; e < state.entries.size(); ++e) stateByUid.emplace(state.entries[e].uid, int(e));
  bool modified = false;
  for (const InputFile& f : files) {
    FileSummary s;
    s.name = f.name;
    if (f.unreadable) {
      s.unreadable = true;
      result.files.push_back(s);
      continue;
    }
    const ReadResult read = ReadVCards(f.bytes);
    s.badLines = read.badLines;
    s.truncated = read.truncated;
    s.noCard = read.cards.empty() && !read.truncated && f.bytes.find_first_not_of(" \t\r\n") != std::string::npos;
    for (const Card& c : read.cards) {
      Mapped m = CardToRecord(c, labels);
      if (c.wrongEncoding) ++s.notUtf8;
      s.cut += m.cut;
      s.skipped += m.skipped;
      s.replaced += m.replaced;
      if (!m.hasName) {
        ++s.noName;
        continue;
      }
      int32_t at = 0;
      if (!m.uid.empty()) {
        auto it = byUid.find(m.uid);
        if (it != byUid.end()) at = it->second;
      }
      if (at == 0) at = unclaimedByName(NameKey(m.record));
      if (at > 0) {
        store::AddressRecord& r = list.Slot(at);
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
      byName.emplace(NameKey(m.record), at);
      if (!m.uid.empty()) {
        byUid[m.uid] = at;
        claimed[size_t(at)] = 1;
        // Remember a UID that cannot be derived, so that exports keep it.
        auto it = stateByUid.find(m.uid);
        if (it == stateByUid.end()) {
          StateEntry e;
          e.uid = m.uid;
          e.nameKey = NameKey(m.record);
          e.recordHash = RecordHash(m.record);
          stateByUid.emplace(m.uid, int(state.entries.size()));
          state.entries.push_back(std::move(e));
        } else {
          StateEntry& e = state.entries[size_t(it->second)];
          e.nameKey = NameKey(m.record);
          if (e.file.empty()) e.recordHash = RecordHash(m.record);
        }
      }
    }
    result.files.push_back(s);
  }
  if (modified && list.AddressCount > 1) store::SortAddresses(list, 1, list.AddressCount);
  if (modified) list.DataModified = true;
  return result;
}

std::string SummaryLine(const FileSummary& s, bool english) {
  const std::string& name = s.name;
  if (s.unreadable) return name + (english ? ": cannot be read" : ": nicht lesbar");
  std::string line = name + ": ";
  auto n = [](int v) { return std::to_string(v); };
  if (english) {
    line += n(s.added) + " added, " + n(s.updated) + " updated, " + n(s.unchanged) + " unchanged, " + n(s.cut) +
            " cut, " + n(s.skipped) + " skipped, " + n(s.replaced) + " characters replaced";
    if (s.noName) line += ", " + n(s.noName) + " without a name";
    if (s.badLines) line += ", " + n(s.badLines) + " unreadable lines";
    if (s.notUtf8) line += ", " + n(s.notUtf8) + " not in UTF-8 (read as Latin-1)";
    if (s.truncated) line += "; the file ends inside a vCard";
    if (s.noCard) line += "; no vCard in the file";
  } else {
    line += n(s.added) + " neu, " + n(s.updated) + " geändert, " + n(s.unchanged) + " gleich, " + n(s.cut) +
            " gekürzt, " + n(s.skipped) + " übersprungen, " + n(s.replaced) + " Zeichen ersetzt";
    if (s.noName) line += ", " + n(s.noName) + " ohne Namen";
    if (s.badLines) line += ", " + n(s.badLines) + " unlesbare Zeilen";
    if (s.notUtf8) line += ", " + n(s.notUtf8) + " nicht in UTF-8 (als Latin-1 gelesen)";
    if (s.truncated) line += "; die Datei endet mitten in einer vCard";
    if (s.noCard) line += "; keine vCard in der Datei";
  }
  return line;
}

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
    if (n.size() > 4 && n[0] != '.' && (n.substr(n.size() - 4) == ".vcf" || n.substr(n.size() - 4) == ".VCF"))
      names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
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
