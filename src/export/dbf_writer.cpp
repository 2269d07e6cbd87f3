#include "export/dbf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/files.h"

namespace exports {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr char kEndOfHeader = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr uint8_t kDbase3 = 0x03;
constexpr uint8_t kDbase3WithMemo = 0x83;
constexpr size_t kMemoHeaderSize = 512;

void Put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void StampDate(std::string& s) {
  const platform::LocalTime t = platform::Now();
  s[1] = static_cast<char>(std::clamp(t.year - 1900, 0, 255));
  s[2] = static_cast<char>(t.month);
  s[3] = static_cast<char>(t.day);
}

bool HasMemo(const DbfTable& table) {
  return std::any_of(table.fields.begin(), table.fields.end(), [](const DbfField& f) { return f.type == 'M'; });
}

// The memo file takes the table's name with the extension .dbt, upper-cased
// when the table's extension is: Adressen.DBF -> Adressen.DBT.
std::string MemoFileName(const std::string& dbf) {
  const size_t slash = dbf.rfind('/');
  const size_t dot = dbf.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return dbf + ".dbt";
  const std::string ext = dbf.substr(dot + 1);
  const bool upper = !ext.empty() && std::none_of(ext.begin(), ext.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return dbf.substr(0, dot) + (upper ? ".DBT" : ".dbt");
}

// Whether text is a decimal number as written by hand: a minus, digits with
// at most one point (one digit at least), then perhaps e and an exponent.
bool PlainDecimal(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      ++digits;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == t.size()) return true;
  if (t[i] != 'e' && t[i] != 'E') return false;
  ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// The value of a plain decimal number, correctly rounded and with a point
// whatever the locale; 0 for anything else and for what a double cannot hold.
double DecimalValue(std::string_view t) {
  if (!PlainDecimal(t)) return 0;
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string z(t);
  char* end = nullptr;
  errno = 0;
  const double v = c != locale_t{} ? ::strtod_l(z.c_str(), &end, c) : std::strtod(z.c_str(), &end);
  if (errno == ERANGE || end != z.c_str() + z.size() || !std::isfinite(v)) return 0;
  return v;
}

// Right-aligned decimal number in width with decimals places; asterisks when
// it does not fit, as dBase shows an overflowing number.
std::string FormatNumber(std::string_view text, int width, int decimals) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const double v = DecimalValue(digits);
  char buf[512];  // the widest double with 15 decimals fits
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  if (n < 0 || n > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(buf, static_cast<size_t>(n));
}

void WriteValue(DbfTable& table, const DbfField& field, std::string_view text) {
  if (table.currentRecord < 1 || table.currentRecord > table.recordCount) {
    table.status = kDbfNoCurrentRecord;
    return;
  }
  const size_t at = table.headerLength + size_t(table.currentRecord - 1) * table.recordLength + 1 + field.offset;
  char* out = table.image.data() + at;
  // Text goes straight into the record: no string per field of 10 000 records.
  const std::string formed = field.type == 'C' || field.type == 'M' ? std::string() : DbfFieldValue(field, text);
  const std::string_view value = field.type == 'C' || field.type == 'M' ? text : std::string_view(formed);
  const size_t n = std::min<size_t>(value.size(), field.length);
  if (n > 0) std::memcpy(out, value.data(), n);
  std::memset(out + n, ' ', field.length - n);
  table.changed = true;
}

// A write-protected table stays as it is, as it would with a plain open for
// writing; the new file replaces the old one by rename, which would not ask.
int WritableIfExists(const std::string& path) {
  if (!platform::FileExists(path)) return 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return platform::DosErrorFromErrno(errno, true);
  ::close(fd);
  return 0;
}

}  // namespace

void DbfDefineField(DbfTable& table, size_t index, std::string_view name, char type, int length, int decimals) {
  if (table.fields.size() <= index) table.fields.resize(index + 1);
  DbfField& f = table.fields[index];
  f.name = std::string(name.substr(0, 10));
  f.type = type;
  if (type == 'D') length = 8;
  if (type == 'L') length = 1;
  f.length = static_cast<uint8_t>(std::clamp(length, 1, 255));
  f.decimals = type == 'N' ? static_cast<uint8_t>(std::clamp(decimals, 0, 15)) : 0;
}

std::string DbfFieldValue(const DbfField& field, std::string_view text) {
  switch (field.type) {
    case 'N':
      return FormatNumber(text, field.length, field.decimals);
    case 'D': {
      // DD.MM.YYYY -> YYYYMMDD
      auto part = [&](size_t from, size_t n) { return from < text.size() ? text.substr(from, n) : std::string_view(); };
      std::string v;
      v += part(6, 4);
      v += part(3, 2);
      v += part(0, 2);
      return v;
    }
    case 'L':
      return text.empty() ? "F" : "T";
    default:
      return std::string(text);
  }
}

int DbfProbe(const std::string& fileName) {
  if (int e = WritableIfExists(fileName)) return e;
  platform::AtomicFile probe;  // removed again by its destructor
  int error = 0;
  return probe.Open(fileName, &error) ? 0 : error;
}

bool DbfCreate(const std::string& fileName, DbfTable& table) {
  table.status = 0;
  table.open = false;
  table.changed = false;
  table.fileName = fileName;
  const size_t slash = fileName.rfind('/');
  const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  if (base.find('.') == std::string::npos) table.fileName += ".dbf";

  if (int e = WritableIfExists(table.fileName)) {
    table.status = e;
    return false;
  }
  auto file = std::make_shared<platform::AtomicFile>();
  int error = 0;
  if (!file->Open(table.fileName, &error)) {
    table.status = error;
    return false;
  }
  table.file = std::move(file);

  const size_t n = table.fields.size();
  uint32_t recordLength = 1;
  for (DbfField& f : table.fields) {
    f.offset = recordLength - 1;
    recordLength += f.length;
  }
  table.headerLength = static_cast<uint16_t>(kHeaderSize + kDescriptorSize * n + 1);
  table.recordLength = static_cast<uint16_t>(recordLength);

  std::string& s = table.image;
  s.assign(table.headerLength, '\0');
  s[0] = static_cast<char>(HasMemo(table) ? kDbase3WithMemo : kDbase3);
  StampDate(s);
  Put32(s, 4, 0);
  Put16(s, 8, table.headerLength);
  Put16(s, 10, table.recordLength);
  s[29] = static_cast<char>(kDbfCodePage850);
  for (size_t i = 0; i < n; ++i) {
    const DbfField& f = table.fields[i];
    const size_t d = kHeaderSize + kDescriptorSize * i;
    std::memcpy(&s[d], f.name.data(), std::min<size_t>(f.name.size(), 10));
    s[d + 11] = f.type;
    s[d + 16] = static_cast<char>(f.length);
    s[d + 17] = static_cast<char>(f.decimals);
  }
  s[table.headerLength - 1] = kEndOfHeader;
  table.recordCount = 0;
  table.currentRecord = 1;
  table.open = true;
  return true;
}

void DbfReserve(DbfTable& table, size_t records) {
  table.image.reserve(table.image.size() + records * table.recordLength + 1);
}

void DbfAppendBlank(DbfTable& table) {
  if (!table.open) return;
  ++table.recordCount;
  table.image.append(table.recordLength, ' ');
  table.currentRecord = table.recordCount;
  table.changed = true;
}

void DbfSetField(DbfTable& table, std::string_view value, std::string_view fieldName) {
  if (!table.open) return;
  for (const DbfField& f : table.fields) {
    if (f.name == fieldName) {
      WriteValue(table, f, value);
      return;
    }
  }
  table.status = kDbfNoSuchField;
}

void DbfSetFieldAt(DbfTable& table, std::string_view value, size_t index) {
  if (!table.open) return;
  if (index >= table.fields.size()) {
    table.status = kDbfNoSuchField;
    return;
  }
  WriteValue(table, table.fields[index], value);
}

bool DbfClose(DbfTable& table) {
  if (!table.open) return false;
  table.open = false;
  std::string& s = table.image;
  if (table.changed) StampDate(s);
  Put32(s, 4, table.recordCount);
  s.push_back(kEndOfFile);

  int error = 0;
  bool ok = true;
  if (HasMemo(table)) {
    // An empty memo file: only the header, whose first word names block 1 as
    // the next free one. Records point to no block (their memo fields are blank).
    std::string memo(kMemoHeaderSize, '\0');
    Put32(memo, 0, 1);
    ok = platform::ReplaceFileAtomically(MemoFileName(table.fileName), memo, &error);
  }
  ok = ok && table.file->Write(s, &error) && table.file->Commit(&error);
  if (!ok) {
    table.file->Abandon();
    table.status = error;
  }
  table.file.reset();
  std::string().swap(s);
  return ok;
}

}  // namespace exports
