// Two-way sync with a vdir (one vCard per file) that vdirsyncer keeps in
// step with a CardDAV server. The state file says what both sides looked like
// after the last sync, so that each side's changes can be told apart:
// - changed only in Pelk: the file is rewritten;
// - changed only in the directory: the address is updated;
// - changed on both sides: Pelk's version stays and goes out, the
//   directory's version comes in as a new address with a note;
// - deleted on one side and unchanged on the other: deleted there too
//   (a deleted address goes to the deleted-address file);
// - deleted on one side and changed on the other: the changed one stays.
#pragma once

#include <string>
#include <vector>

#include "card/mapping.h"
#include "card/sync_state.h"
#include "store/address_list.h"

namespace card {

struct VdirFile {
  std::string name;   // file name inside the directory
  std::string bytes;
};

struct SyncPlan {
  std::vector<VdirFile> writes;                   // files to (re)write
  std::vector<std::string> deletes;               // files to delete
  std::vector<store::AddressRecord> changed;      // for the journal
  std::vector<store::AddressRecord> deleted;      // for the deleted-address file
  State state;                                    // to keep after the sync
  int toDir = 0, fromDir = 0, added = 0, removedInPelk = 0, removedInDir = 0;
  std::vector<std::string> conflicts;             // names of addresses changed on both sides (UTF-8)
  std::vector<std::string> problems;              // files that could not be read as a vCard
  bool listChanged = false;
  bool full = false;                              // the list could not take every new address
};

// The note put in front of User0 of the directory's version in a conflict.
inline constexpr std::string_view kConflictNote = "Sync-Konflikt: ";

// Works out the sync and applies it to list (which ends sorted); the files
// are left to ApplyToDirectory.
SyncPlan PlanSync(store::AddressList& list, const State& state, const Labels& labels,
                  const std::vector<VdirFile>& files);

// The *.vcf files of dir. False when dir cannot be read.
bool ReadVdir(const std::string& dir, std::vector<VdirFile>& files);
// Writes and deletes the plan's files; "" on success, else the reason.
std::string ApplyToDirectory(const SyncPlan& plan, const std::string& dir);

}  // namespace card
