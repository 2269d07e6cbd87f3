// A small dBase III table writer: a table is defined from a field list,
// created, then filled record by record (append a blank record, set fields by
// name). The file appears only at DbfClose, as a whole, so a crash or a full
// disk never leaves a half-written table in place of the old one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AtomicFile;
}

namespace exports {

// Status codes besides 0 (success) and the DOS number of a failed file operation.
inline constexpr int kDbfNoSuchField = -2;
inline constexpr int kDbfNoCurrentRecord = -3;

// Byte 29 of the header: the language driver of code page 850.
inline constexpr uint8_t kDbfCodePage850 = 0x02;

struct DbfField {
  std::string name;     // at most 10 characters are written
  char type = 'C';      // C, N, D, L or M
  uint8_t length = 0;   // D is always 8, L always 1
  uint8_t decimals = 0; // N only
  uint32_t offset = 0;  // within the record, after the deletion flag
};

struct DbfTable {
  std::vector<DbfField> fields;
  std::string fileName;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint32_t recordCount = 0;
  uint32_t currentRecord = 0;
  // Header, descriptors and records as they will stand in the file; the end
  // byte 0x1A is added when the table is closed.
  std::string image;
  std::shared_ptr<platform::AtomicFile> file;  // the new file until it replaces the old one
  bool open = false;
  bool changed = false;
  // 0, kDbfNoSuchField, kDbfNoCurrentRecord or the DOS number of a failed
  // file operation; the last failure stays until the next DbfCreate.
  int status = 0;
};

// The status of the last operation that failed on table (0 if none did).
inline int DbfStatus(const DbfTable& table) { return table.status; }

// Sets field index (0-based) of the list, which grows as needed.
void DbfDefineField(DbfTable& table, size_t index, std::string_view name, char type, int length,
                    int decimals = 0);

// 0 when fileName can be written: an existing file must be writable, a new
// one creatable in its directory (tried and removed again; an existing file is
// left untouched). Otherwise the DOS number of the failure.
int DbfProbe(const std::string& fileName);

// Starts the table in fileName (".dbf" appended when the name holds no '.').
// A table with a memo field (type M) gets the dBase III memo flag and an empty
// memo file beside it (same name, extension .dbt/.DBT). False on failure,
// with the DOS number in the status.
bool DbfCreate(const std::string& fileName, DbfTable& table);

// Room for records more records, so that a large table is not copied while it grows.
void DbfReserve(DbfTable& table, size_t records);

// Appends one record of blanks and makes it current.
void DbfAppendBlank(DbfTable& table);

// Writes value into the field of the current record, formed by the field's
// type, left-aligned, padded with blanks and cut at the field length.
void DbfSetField(DbfTable& table, std::string_view value, std::string_view fieldName);
// The same for the field at index (0-based); for lists where names repeat.
void DbfSetFieldAt(DbfTable& table, std::string_view value, size_t index);

// Stamps date and record count into the header and replaces the file (and
// the memo file) as a whole. False on failure, with the DOS number in the status.
bool DbfClose(DbfTable& table);

// The value of a field as the record holds it (before padding): exposed for tests.
std::string DbfFieldValue(const DbfField& field, std::string_view text);

}  // namespace exports
