/*
 * Renders the address list as vCards, either joined into one string or as one file per address in
 * a directory. Both paths compute every address's UID once through AssignUids, keep only records
 * that pass the group filter, and hand each to RecordToVCard. The directory path collects the
 * files in a VdirWriter and reports success only after Commit. A file name recorded by an earlier
 * sync is reused, and only otherwise is a name built from the UID.
 */
#include "card/export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "card/uid.h"
#include "card/vdir_writer.h"
#include "platform/files.h"

namespace card {

namespace {

// Groups 1..9 map to bits 0..8 of the group field: group 3 tests bit 2 (mask 4). Group 0 selects
// every record.
bool Selected(const store::AddressRecord& r, int group) {
  return group == 0 || (store::GetGruppen(r) & (1u << (group - 1))) != 0;
}

}  // namespace

// Each byte outside the allowed set becomes one underscore, so a multi-byte UTF-8 character turns
// into several. An empty result or a leading dot gets an 'x' prefix: '.abc' gives 'x.abc.vcf', and
// '' gives 'x.vcf'.
std::string FileNameOfUid(const std::string& uid) {
  std::string out;
  for (char c : uid) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == '@';
    out += ok ? c : '_';
  }
  if (out.empty() || out[0] == '.') out.insert(0, "x");
  return out + ".vcf";
}

std::string ExportAll(const store::AddressList& list, const State& state, const Labels& labels,
                      const ExportOptions& options, int* count) {
  const UidAssignment uids = AssignUids(list, state);
  std::string out;
  // About 400 bytes per address, as an estimate of one card's size.
  out.reserve(size_t(list.AddressCount) * 400);
  int n = 0;
  // Slots run from 1 to AddressCount, and uids.uid is indexed the same way.
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    if (!Selected(r, options.group)) continue;
    out += RecordToVCard(r, uids.uid[size_t(i)], options.version, labels);
    ++n;
  }
  if (count) *count = n;
  return out;
}

std::string ExportToDirectory(const store::AddressList& list, const State& state, const Labels& labels,
                              const ExportOptions& options, const std::string& dir, int* count) {
  // An existing directory is accepted; any other mkdir failure ends the export before a file is
  // written.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return dir + ": " + std::strerror(errno);
  const UidAssignment uids = AssignUids(list, state);
  VdirWriter writer(dir);
  int n = 0;
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    if (!Selected(r, options.group)) continue;
    const std::string& uid = uids.uid[size_t(i)];
    // The file a sync made for this address keeps its name.
    const int e = uids.entry[size_t(i)];
    const std::string name = e >= 0 && !state.entries[size_t(e)].file.empty() ? state.entries[size_t(e)].file
                                                                              : FileNameOfUid(uid);
    const std::string failed = writer.Add(name, RecordToVCard(r, uid, options.version, labels));
    // The first failing Add stops the export before Commit, and count is left unset.
    if (!failed.empty()) return failed;
    ++n;
  }
  const std::string failed = writer.Commit();
  if (!failed.empty()) return failed;
  if (count) *count = n;
  return "";
}

}  // namespace card
