/*
 * Plans and carries out a two-way sync between the address list and a directory of vCard files.
 * PlanSync parses each file once into a DirCard, then walks the addresses. Those with a file in
 * the last state are compared by record hash and file hash; the others are matched to unseen files
 * by UID, then by name key. A Planner collects file writes, deletions, additions and the new
 * state, and removals and additions reach the list only after the walk, so slot indexes stay valid
 * during it. ReadVdir supplies the files and ApplyToDirectory writes them after planning.
 */
#include "card/sync.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "card/export.h"
#include "card/text.h"
#include "card/uid.h"
#include "card/vcard_reader.h"
#include "card/vdir_writer.h"
#include "platform/files.h"

namespace card {

namespace {

// One file as read; ok is true only when its first card was parsed and carries a name.
struct DirCard {
  const VdirFile* file = nullptr;
  uint64_t hash = 0;
  bool ok = false;
  Mapped mapped;
};

DirCard ParseFile(const VdirFile& f, CardMapper& mapper) {
  DirCard d;
  d.file = &f;
  // The hash covers the raw bytes, so any edit to the file counts as a change, even one the
  // mapping ignores.
  d.hash = Fnv64(f.bytes);
  const ReadResult r = ReadVCards(f.bytes);
  if (r.cards.empty()) return d;
  // Only the first card of a file is mapped; later cards in the same file are ignored.
  mapper.Map(r.cards[0], d.mapped);
  d.ok = d.mapped.hasName;
  if (d.mapped.uid.empty()) {
    // vdirsyncer names a file after the UID it lacks.
    const std::string& n = f.name;
    // Drops the last four characters, the ".vcf" that ReadVdir requires, e.g. "abc.vcf" gives
    // "abc".
    d.mapped.uid = n.size() > 4 ? n.substr(0, n.size() - 4) : n;
  }
  return d;
}

// Name then first name, in UTF-8, for the conflict report.
std::string FullName(const store::AddressRecord& r) {
  std::string s = r.Name.get();
  if (!r.Vorname.empty()) s += " " + r.Vorname.get();
  return Utf8FromCp850Text(s);
}

// Accumulates the plan while PlanSync walks the list; usedNames and usedUids keep new file names
// and UIDs apart from existing ones.
struct Planner {
  store::AddressList& list;
  const Labels& labels;
  SyncPlan plan;
  std::unordered_set<std::string> usedNames;  // file names taken in the directory
  std::unordered_set<std::string> usedUids;
  std::vector<int32_t> removals;
  std::vector<store::AddressRecord> additions;

  std::string VCard(const store::AddressRecord& r, const std::string& uid) const {
    // Cards written to the directory are vCard 3.0.
    return RecordToVCard(r, uid, Version::V3, labels);
  }

  // Writes r to the file and records both sides in the new state.
  void PutFile(const store::AddressRecord& r, const std::string& uid, const std::string& file) {
    VdirFile w{file, VCard(r, uid)};
    StateEntry e;
    e.uid = uid;
    e.nameKey = NameKey(r);
    e.recordHash = RecordHash(r);
    e.file = file;
    // Storing the new file's hash lets the next sync see this file as unchanged unless something
    // else edits it.
    e.fileHash = Fnv64(w.bytes);
    plan.state.entries.push_back(std::move(e));
    plan.writes.push_back(std::move(w));
    usedNames.insert(file);
    ++plan.toDir;
  }

  std::string FreeName(const std::string& uid) {
    std::string name = FileNameOfUid(uid);
    // Tries the file name of the UID, then of uid-1, uid-2 and so on until one is not taken.
    for (int k = 1; usedNames.count(name); ++k) name = FileNameOfUid(uid + "-" + std::to_string(k));
    usedNames.insert(name);
    return name;
  }

  std::string FreeUid(const store::AddressRecord& r) {
    std::string uid = DerivedUid(r, 0);
    // DerivedUid with 0 first, then 1001, 1002 and so on until the UID is unused.
    for (int k = 1; usedUids.count(uid); ++k) uid = DerivedUid(r, 1000 + k);
    usedUids.insert(uid);
    return uid;
  }

  // The directory's side taken in as the address's state.
  void KeepState(const store::AddressRecord& r, const std::string& uid, const DirCard& d) {
    StateEntry e;
    e.uid = uid;
    e.nameKey = NameKey(r);
    e.recordHash = RecordHash(r);
    e.file = d.file->name;
    e.fileHash = d.hash;
    plan.state.entries.push_back(std::move(e));
  }

  void Update(int32_t i, const DirCard& d, const std::string& uid) {
    store::AddressRecord& r = list.Slot(i);
    store::AddressRecord next = d.mapped.record;
    // The mapping leaves Kennung and MemoDatei zero, so the address's own values are carried over.
    next.Kennung = r.Kennung;
    next.MemoDatei = r.MemoDatei;
    r = next;
    plan.changed.push_back(r);
    plan.listChanged = true;
    ++plan.fromDir;
    KeepState(r, uid, d);
  }

  void Add(const DirCard& d) {
    // The size the list will have once the held-back additions and removals are applied must stay
    // under MaxAddresses; otherwise the card is dropped and full is set.
    if (list.AddressCount + int32_t(additions.size()) - int32_t(removals.size()) >= store::MaxAddresses) {
      plan.full = true;
      return;
    }
    additions.push_back(d.mapped.record);
    plan.changed.push_back(d.mapped.record);
    plan.listChanged = true;
    ++plan.added;
    KeepState(d.mapped.record, d.mapped.uid, d);
  }

  // Both sides changed: Pelk's version stays and overwrites the file, the
  // directory's comes in as a new address that carries a note.
  void Conflict(int32_t i, const DirCard& d, const std::string& uid) {
    const store::AddressRecord& r = list.Slot(i);
    plan.conflicts.push_back(FullName(r));
    // Pelk's version overwrites the directory's file under the same name and UID.
    PutFile(r, uid, d.file->name);
    --plan.toDir;  // counted as a conflict, not as a plain change
    // When the list is full, Pelk's version still goes out, but the directory's version is not
    // added.
    if (list.AddressCount + int32_t(additions.size()) - int32_t(removals.size()) >= store::MaxAddresses) {
      plan.full = true;
      return;
    }
    store::AddressRecord copy = d.mapped.record;
    std::string note(kConflictNote);
    note += copy.User0.view();
    // kConflictNote goes in front of any existing User0 text.
    copy.User0.assign_clean(note);
    additions.push_back(copy);
    plan.changed.push_back(copy);
    plan.listChanged = true;
    // The copy gets a fresh UID and a free file name so that it does not replace Pelk's version in
    // the directory.
    const std::string copyUid = FreeUid(copy);
    PutFile(copy, copyUid, FreeName(copyUid));
  }
};

}  // namespace

SyncPlan PlanSync(store::AddressList& list, const State& state, const Labels& labels,
                  const std::vector<VdirFile>& files) {
  Planner p{list, labels, {}, {}, {}, {}, {}};
  // AssignUids gives each slot its UID and the index of its state entry, negative when it has
  // none.
  const UidAssignment uids = AssignUids(list, state);
  // Every known UID is reserved before any new one is made, so FreeUid cannot hand out one already
  // in the state or the list.
  for (const StateEntry& e : state.entries) p.usedUids.insert(e.uid);
  for (int32_t i = 1; i <= list.AddressCount; ++i) p.usedUids.insert(uids.uid[size_t(i)]);

  std::vector<DirCard> cards;
  cards.reserve(files.size());
  std::unordered_map<std::string, size_t> byFile;
  CardMapper mapper(labels);
  for (const VdirFile& f : files) {
    byFile.emplace(f.name, cards.size());
    cards.push_back(ParseFile(f, mapper));
    // Every listed name is marked used, readable or not, so no new file overwrites it.
    p.usedNames.insert(f.name);
  }
  // claimed marks files already matched to an address; entryTaken marks state entries whose
  // address still exists.
  std::vector<char> claimed(cards.size(), 0);
  std::vector<char> entryTaken(state.entries.size(), 0);
  for (const DirCard& d : cards)
    if (!d.ok) p.plan.problems.push_back(d.file->name);
  // Files that stay as they are keep their state entries.
  auto keepUnchanged = [&](const StateEntry& e) { p.plan.state.entries.push_back(e); };

  // Files no sync has seen, by UID and by name, for addresses no sync has seen.
  std::unordered_map<std::string, size_t> freshByUid;
  std::unordered_multimap<uint64_t, size_t> freshByName;
  std::unordered_set<std::string> knownFiles;
  for (const StateEntry& e : state.entries)
    if (!e.file.empty()) knownFiles.insert(e.file);
  for (size_t k = 0; k < cards.size(); ++k) {
    // Only readable files that no state entry names are candidates for addresses that were never
    // synced.
    if (!cards[k].ok || knownFiles.count(cards[k].file->name)) continue;
    freshByUid.emplace(cards[k].mapped.uid, k);
    freshByName.emplace(NameKey(cards[k].mapped.record), k);
  }

  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    const std::string& uid = uids.uid[size_t(i)];
    const int ei = uids.entry[size_t(i)];
    if (ei >= 0) entryTaken[size_t(ei)] = 1;
    // s is set only when the address's entry names a file, that is, when the address was synced
    // before.
    const StateEntry* s = ei >= 0 && !state.entries[size_t(ei)].file.empty() ? &state.entries[size_t(ei)] : nullptr;
    if (s) {
      auto it = byFile.find(s->file);
      const bool pChanged = RecordHash(r) != s->recordHash;
      // The file is gone: an unchanged address follows the deletion, and a changed one is written
      // back under its old name.
      if (it == byFile.end()) {
        if (!pChanged) {
          // Deleted in the directory, unchanged here.
          p.removals.push_back(i);
          p.plan.deleted.push_back(r);
          ++p.plan.removedInPelk;
        } else {
          p.PutFile(r, uid, s->file);
        }
        continue;
      }
      claimed[it->second] = 1;
      const DirCard& d = cards[it->second];
      const bool dChanged = d.hash != s->fileHash;
      // Four cases, by which side changed since the last sync; a changed but unreadable file is
      // treated as if it had not changed.
      if (!pChanged && !dChanged) {
        keepUnchanged(*s);
      } else if (pChanged && !dChanged) {
        p.PutFile(r, uid, s->file);
      } else if (!d.ok) {
        keepUnchanged(*s);  // an unreadable file changes nothing here
      } else if (!pChanged) {
        p.Update(i, d, uid);
      } else {
        // Both sides changed: if the directory's card equals Pelk's record once Kennung and
        // MemoDatei are copied over, the two agree and only the state is refreshed; otherwise it
        // is a conflict.
        store::AddressRecord theirs = d.mapped.record;
        theirs.Kennung = r.Kennung;
        theirs.MemoDatei = r.MemoDatei;
        if (RecordHash(theirs) == RecordHash(r)) p.KeepState(r, uid, d);
        else p.Conflict(i, d, uid);
      }
      continue;
    }
    // Not synced before: a file of the same UID, else of the same name, is its counterpart.
    size_t k = cards.size();
    auto u = freshByUid.find(uid);
    // A UID match wins; otherwise, among the unclaimed files with the same name key, the one
    // earliest in files is taken.
    if (u != freshByUid.end() && !claimed[u->second]) {
      k = u->second;
    } else {
      auto [lo, hi] = freshByName.equal_range(NameKey(r));
      for (auto it = lo; it != hi; ++it)
        if (!claimed[it->second] && (k == cards.size() || it->second < k)) k = it->second;
    }
    // No counterpart: the address goes out as a new file under a free name.
    if (k == cards.size()) {
      p.PutFile(r, uid, p.FreeName(uid));
      continue;
    }
    claimed[k] = 1;
    const DirCard& d = cards[k];
    store::AddressRecord theirs = d.mapped.record;
    theirs.Kennung = r.Kennung;
    theirs.MemoDatei = r.MemoDatei;
    // The file's own UID is kept, so the address takes the UID the directory already uses.
    if (RecordHash(theirs) == RecordHash(r)) p.KeepState(r, d.mapped.uid, d);
    else p.Conflict(i, d, d.mapped.uid);
  }

  // Synced addresses that are gone from Pelk.
  for (size_t e = 0; e < state.entries.size(); ++e) {
    const StateEntry& s = state.entries[e];
    // Only entries whose address is gone from Pelk and that had a file: an unchanged file is
    // deleted, a changed one comes back as a new address, and an unreadable changed one is left
    // alone.
    if (entryTaken[e] || s.file.empty()) continue;
    auto it = byFile.find(s.file);
    if (it == byFile.end() || claimed[it->second]) continue;  // gone on both sides
    claimed[it->second] = 1;
    const DirCard& d = cards[it->second];
    if (d.hash == s.fileHash) {
      p.plan.deletes.push_back(s.file);
      ++p.plan.removedInDir;
    } else if (d.ok) {
      p.Add(d);  // changed there after it was deleted here: it stays
    }
  }
  // New in the directory.
  for (size_t k = 0; k < cards.size(); ++k)
    if (!claimed[k] && cards[k].ok) p.Add(cards[k]);

  if (!p.removals.empty() || !p.additions.empty()) {
    // Removing from the highest index down keeps the lower indexes valid.
    std::sort(p.removals.rbegin(), p.removals.rend());
    for (int32_t i : p.removals) {
      // RemoveCurrentAddress acts on CurrentIndex, so that is set first.
      list.CurrentIndex = i;
      store::RemoveCurrentAddress(list);
    }
    for (const store::AddressRecord& r : p.additions) {
      // New records go after the last slot; the sort below puts them in place.
      ++list.AddressCount;
      list.Slots[size_t(list.AddressCount)] = std::make_unique<store::AddressRecord>(r);
    }
    p.plan.listChanged = true;
  }
  if (p.plan.listChanged) {
    if (list.AddressCount > 1) store::SortAddresses(list, 1, list.AddressCount);
    // The current address becomes the first one, or 0 when the list is empty.
    list.CurrentIndex = list.AddressCount > 0 ? 1 : 0;
    list.DataModified = true;
  }
  // Entries that only remember an imported UID stay for the addresses still here.
  std::unordered_set<std::string> kept;
  for (const StateEntry& n : p.plan.state.entries) kept.insert(n.uid);
  // A fileless entry is carried over only if its address is still here and no new entry already
  // has its UID.
  for (size_t e = 0; e < state.entries.size(); ++e)
    if (state.entries[e].file.empty() && entryTaken[e] && !kept.count(state.entries[e].uid))
      p.plan.state.entries.push_back(state.entries[e]);
  return std::move(p.plan);
}

bool ReadVdir(const std::string& dir, std::vector<VdirFile>& files) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    // Only names ending in ".vcf" with at least one character before it and no leading dot;
    // sorting keeps the file order stable from run to run.
    if (n.size() > 4 && n[0] != '.' && n.substr(n.size() - 4) == ".vcf") names.push_back(n);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  const std::string base = dir.back() == '/' ? dir : dir + "/";
  for (const std::string& n : names) {
    VdirFile f;
    f.name = n;
    // Entries that are not regular files or cannot be read are skipped without failing the whole
    // read.
    if (!platform::IsRegularFile(base + n) || !platform::ReadWholeFile(base + n, f.bytes)) continue;
    files.push_back(std::move(f));
  }
  return true;
}

std::string ApplyToDirectory(const SyncPlan& plan, const std::string& dir) {
  const std::string base = dir.back() == '/' ? dir : dir + "/";
  // Writes go through VdirWriter and take effect at Commit; deletions start only after a
  // successful commit.
  VdirWriter writer(dir);
  for (const VdirFile& w : plan.writes) {
    const std::string failed = writer.Add(w.name, w.bytes);
    if (!failed.empty()) return failed;
  }
  const std::string failed = writer.Commit();
  if (!failed.empty()) return failed;
  for (const std::string& name : plan.deletes) {
    int error = 0;
    // A failed delete counts only when the file still exists, so a file that is already gone is
    // not an error.
    if (!platform::DeleteFile(base + name, &error) && platform::FileExists(base + name))
      return base + name + ": " + std::strerror(errno);
  }
  return "";
}

}  // namespace card
