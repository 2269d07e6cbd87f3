// The two dBase tables of the export menu: Pelk.DBF with the program's own
// field set and Adressen.DBF with the field set of the StarOffice 5.1
// address book. Written from a copy of the list; no screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "export/background_export.h"
#include "export/dbf_writer.h"

namespace exports {

// What a table export needs of the configuration, taken on the main thread
// when the export starts.
struct DbaseSettings {
  bool english = false;                      // field names of Pelk.DBF
  std::array<std::string, 3> userLabels{};   // USER0, USER1, USER2
  uint32_t groupFilter = 0x200;              // all groups
};

// Called after each address written, with its number in the list (1-based).
using DbaseProgress = std::function<void(int32_t index)>;

// Field name of a user field: the label without blanks and control characters
// at its ends, upper-cased (ä ö ü too), cut to 10 characters; "USERn" for a
// label that leaves nothing, since a field needs a name.
std::string UserFieldName(std::string_view label, int n);

// The 18 fields of Pelk.DBF (header 609 bytes, records 429).
void DefinePelkDbfFields(DbfTable& table, const DbaseSettings& settings);
// The 29 fields of Adressen.DBF (header 961 bytes, records 1434).
void DefineStarOfficeFields(DbfTable& table);

// Writes every address of copy that lies in the group selection into the
// table file path. Returns the writer's status: 0, or the DOS number of the
// failure that kept the file from being written.
int WritePelkDbf(const std::string& path, const ListCopy& copy, const DbaseSettings& settings,
                 const DbaseProgress& progress = {});
int WriteStarOfficeDbf(const std::string& path, const ListCopy& copy, const DbaseSettings& settings,
                       const DbaseProgress& progress = {});

}  // namespace exports
