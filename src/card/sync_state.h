// The state file beside the data file (its name + ".card"): what the last
// import, export or sync knew of each address and of its file in a vdir.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace card {

struct StateEntry {
  std::string uid;
  uint64_t nameKey = 0;
  uint64_t recordHash = 0;  // of the record as last synced; 0 = none
  std::string file;         // file name in the vdir, "" if not synced
  uint64_t fileHash = 0;    // of that file's bytes as last synced
};

struct State {
  std::string dir;  // the vdir of the last sync (full path), "" before the first
  std::vector<StateEntry> entries;
};

std::string StatePath(const std::string& dataFile);

// Survives any bytes: lines that do not parse are dropped.
State ParseState(std::string_view bytes);
std::string SerialiseState(const State& state);

// Index of the entry with this UID, -1 if none.
int FindUid(const State& state, std::string_view uid);

}  // namespace card
