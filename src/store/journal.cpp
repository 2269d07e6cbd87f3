#include "store/journal.h"

namespace store {

namespace {
std::string sideDir;
}

void SetSideFileDir(std::string dir) { sideDir = std::move(dir); }
std::string SideFileDir() { return sideDir; }
std::string JournalPath() { return SideFileDir() + std::string(kJournalName); }
void AppendJournal(const AddressRecord&) {}
void DeleteJournal() {}
bool JournalExists() { return false; }
std::vector<AddressRecord> JournalRecords(std::string_view) { return {}; }

}  // namespace store
