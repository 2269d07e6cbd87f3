// Every address, or the members of one group, as vCards: one .vcf file,
// standard output, or a vdir (one file per address, named after its UID).
#pragma once

#include <string>

#include "card/mapping.h"
#include "card/sync_state.h"
#include "store/address_list.h"

namespace card {

struct ExportOptions {
  Version version = Version::V3;
  int group = 0;  // 1..9, 0 = all addresses
};

// All selected cards in one text.
std::string ExportAll(const store::AddressList& list, const State& state, const Labels& labels,
                      const ExportOptions& options, int* count);

// One file per card in dir (created if missing), each replaced atomically.
// "" on success, else the reason.
std::string ExportToDirectory(const store::AddressList& list, const State& state, const Labels& labels,
                              const ExportOptions& options, const std::string& dir, int* count);

// A UID as a file name: characters other than letters, digits, '-', '_',
// '.' and '@' become '_'.
std::string FileNameOfUid(const std::string& uid);

}  // namespace card
