// vCards into the address list: a known UID or the same name and first name
// updates that address, everything else is added; the list ends sorted.
#pragma once

#include <string>
#include <vector>

#include "card/mapping.h"
#include "card/sync_state.h"
#include "store/address_list.h"

namespace card {

struct FileSummary {
  std::string name;
  int added = 0, updated = 0, unchanged = 0, cut = 0, skipped = 0, replaced = 0;
  int noName = 0;     // cards without any name, left out
  int badLines = 0;   // lines that are no vCard content
  int notUtf8 = 0;    // cards with bytes that are not UTF-8, read as Latin-1
  bool truncated = false;  // the file ends inside a card
  bool noCard = false;     // bytes, but not one vCard among them
  bool unreadable = false;
};

struct ImportResult {
  std::vector<FileSummary> files;
  bool full = false;  // more addresses than the list can take: nothing may be written
  std::vector<store::AddressRecord> changed;  // for the journal
};

struct InputFile {
  std::string name;
  std::string bytes;
  bool unreadable = false;
};

// Whether a summary counts as an error that keeps the data file untouched.
bool IsError(const FileSummary& s);

// Applies the files to list and state. The list is sorted afterwards and
// DataModified set when anything changed.
ImportResult ImportFiles(store::AddressList& list, State& state, const Labels& labels,
                         const std::vector<InputFile>& files);

// One summary line (UTF-8).
std::string SummaryLine(const FileSummary& s, bool english);

// The files of a path: the file itself, or the *.vcf files of a directory
// in name order.
std::vector<InputFile> ReadInputs(const std::string& path);

}  // namespace card
