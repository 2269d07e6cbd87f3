/*
 * Builds the two dBase tables from a copy of the address list. Each table has a static field array
 * that pairs a column's name, type and length with a function reading that column's text from a
 * record. The Define functions hand the descriptors to the dBase writer in array order. The shared
 * WriteTable template then appends one record per address in the group selection and fills its
 * columns by array position, so the definition must run first and keep that same order.
 */
#include "export/dbase_tables.h"

#include "platform/cp850.h"
#include "store/address_list.h"

namespace exports {
namespace {

using Text = std::string_view (*)(const store::AddressRecord&);

// One Pelk.DBF column: German and English names chosen by the language setting, a character-field
// length and the reader of its text. Null names mark the three columns that are named from user
// labels.
struct PelkField {
  const char* german;
  const char* english;
  int length;
  Text value;
};

// Fields 16-18 take their names from the user-field labels.
const PelkField kPelkFields[] = {
    {"NAME", "NAME", 30, [](const store::AddressRecord& r) { return r.Name.view(); }},
    {"VORNAME", "FIRSTNAME", 30, [](const store::AddressRecord& r) { return r.Vorname.view(); }},
    {"STRASSE", "STREET", 30, [](const store::AddressRecord& r) { return r.Strasse.view(); }},
    {"LAND", "COUNTRY", 3, [](const store::AddressRecord& r) { return r.Land.view(); }},
    {"PLZ", "ZIP", 10, [](const store::AddressRecord& r) { return r.PLZ.view(); }},
    {"ORT", "CITY", 30, [](const store::AddressRecord& r) { return r.Ort.view(); }},
    {"TELEFON1", "PHONE1", 20, [](const store::AddressRecord& r) { return r.Telefon1.view(); }},
    {"TELNOTIZ1", "PHONENOTE1", 15, [](const store::AddressRecord& r) { return r.TelefonK1.view(); }},
    {"TELEFON2", "PHONE2", 20, [](const store::AddressRecord& r) { return r.Telefon2.view(); }},
    {"TELNOTIZ2", "PHONENOTE2", 15, [](const store::AddressRecord& r) { return r.TelefonK2.view(); }},
    {"TELEFON3", "PHONE3", 20, [](const store::AddressRecord& r) { return r.Telefon3.view(); }},
    {"TELNOTIZ3", "PHONENOTE3", 15, [](const store::AddressRecord& r) { return r.TelefonK3.view(); }},
    {"FAX", "FAX", 20, [](const store::AddressRecord& r) { return r.Fax.view(); }},
    {"GEBURTSTAG", "BIRTHDAY", 10, [](const store::AddressRecord& r) { return r.Geboren.view(); }},
    {"EMAIL", "EMAIL", 55, [](const store::AddressRecord& r) { return r.eMail.view(); }},
    {nullptr, nullptr, 55, [](const store::AddressRecord& r) { return r.User0.view(); }},
    {nullptr, nullptr, 25, [](const store::AddressRecord& r) { return r.User1.view(); }},
    {nullptr, nullptr, 25, [](const store::AddressRecord& r) { return r.User2.view(); }},
};

// One Adressen.DBF column with its dBase type. A reader returning an empty view leaves blanks, the
// same content a null reader leaves in the blank record.
struct StarOfficeField {
  const char* name;
  char type;
  int length;
  Text value;  // nullptr: left blank
};

const StarOfficeField kStarOfficeFields[] = {
    {"FIRMA", 'C', 50, [](const store::AddressRecord&) { return std::string_view(); }},
    {"ABTEILUNG", 'C', 50, [](const store::AddressRecord&) { return std::string_view(); }},
    {"VORNAME", 'C', 50, [](const store::AddressRecord& r) { return r.Vorname.view(); }},
    {"NAME", 'C', 50, [](const store::AddressRecord& r) { return r.Name.view(); }},
    {"STRASSE", 'C', 50, [](const store::AddressRecord& r) { return r.Strasse.view(); }},
    {"LAND", 'C', 50, [](const store::AddressRecord& r) { return r.Land.view(); }},
    {"PLZ", 'C', 15, [](const store::AddressRecord& r) { return r.PLZ.view(); }},
    {"ORT", 'C', 50, [](const store::AddressRecord& r) { return r.Ort.view(); }},
    {"TITEL", 'C', 50, [](const store::AddressRecord&) { return std::string_view(); }},
    {"POSITION", 'C', 100, [](const store::AddressRecord&) { return std::string_view(); }},
    {"ANREDE", 'C', 25, [](const store::AddressRecord&) { return std::string_view(); }},
    {"KUERZEL", 'C', 10, [](const store::AddressRecord&) { return std::string_view(); }},
    {"BRIEFANRED", 'C', 50, [](const store::AddressRecord&) { return std::string_view(); }},
    {"TELPRIV", 'C', 25, [](const store::AddressRecord& r) { return r.Telefon1.view(); }},
    {"TELGESCH", 'C', 25, [](const store::AddressRecord& r) { return r.Telefon2.view(); }},
    {"FAX", 'C', 25, [](const store::AddressRecord& r) { return r.Fax.view(); }},
    {"EMAIL", 'C', 50, [](const store::AddressRecord& r) { return r.eMail.view(); }},
    {"URL", 'C', 128, [](const store::AddressRecord&) { return std::string_view(); }},
    {"NOTIZ", 'M', 10, nullptr},
    {"ALTFELD1", 'C', 100, nullptr},
    {"ALTFELD2", 'C', 100, nullptr},
    {"ALTFELD3", 'C', 100, nullptr},
    {"ALTFELD4", 'C', 100, nullptr},
    {"ID", 'C', 20, nullptr},
    {"BUNDLAND", 'C', 50, nullptr},
    {"TELBUERO", 'C', 25, nullptr},
    {"TELFUNK", 'C', 25, nullptr},
    {"TELHANDY", 'C', 25, nullptr},
    {"TELANDERE", 'C', 25, nullptr},
};

// Compared unsigned, so code-page letters above 127 are never trimmed, only blanks and control
// bytes.
bool IsTrimmed(char c) { return static_cast<uint8_t>(c) <= ' '; }

// fields[f] must describe the same column as the table's descriptor f, since values are written by
// index.
template <typename Field, size_t N>
int WriteTable(const std::string& path, DbfTable& table, const ListCopy& copy, const DbaseSettings& settings,
               const Field (&fields)[N], const DbaseProgress& progress) {
  // A file that cannot be created or replaced ends the export before any record is built.
  if (!DbfCreate(path, table)) return DbfStatus(table);
  DbfReserve(table, copy.addresses.size());
  // Counts every address, skipped ones too, so progress reports the list position: with only
  // addresses 1 and 3 selected, progress sees 1 and then 3.
  int32_t index = 0;
  for (const store::AddressRecord& r : copy.addresses) {
    ++index;
    if (!store::InGroupSelection(r, settings.groupFilter)) continue;
    DbfAppendBlank(table);
    // By position rather than by name: a user-field label may repeat a
    // fixed name, and each value still belongs in its own column.
    for (size_t f = 0; f < N; ++f)
      if (fields[f].value) DbfSetFieldAt(table, fields[f].value(r), f);
    if (progress) progress(index);
  }
  DbfClose(table);
  // Only a positive status, a failed file operation, reaches the caller; the negative codes from
  // field writes come back as 0.
  return DbfStatus(table) > 0 ? DbfStatus(table) : 0;
}

}  // namespace

// Trims first and cuts after: '  Kunde seit 1990 ' becomes 'KUNDE SEIT', and a label of blanks
// only with n 2 becomes 'USER2'.
std::string UserFieldName(std::string_view label, int n) {
  while (!label.empty() && IsTrimmed(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsTrimmed(label.back())) label.remove_suffix(1);
  label = label.substr(0, 10);
  if (label.empty()) return "USER" + std::to_string(n);
  std::string name;
  for (char c : label) name += static_cast<char>(platform::RaiseLetter(static_cast<uint8_t>(c)));
  return name;
}

// Clears any earlier list and makes every column type C. For the last three entries, i minus 15
// picks label 0, 1 or 2 and the number of the 'USERn' fallback.
void DefinePelkDbfFields(DbfTable& table, const DbaseSettings& settings) {
  table.fields.clear();
  for (size_t i = 0; i < std::size(kPelkFields); ++i) {
    const PelkField& f = kPelkFields[i];
    const std::string name = f.german ? (settings.english ? f.english : f.german)
                                      : UserFieldName(settings.userLabels[i - 15], static_cast<int>(i - 15));
    DbfDefineField(table, i, name, 'C', f.length);
  }
}

// The memo field NOTIZ, type M, is what makes the writer add an empty .DBT file beside the table.
void DefineStarOfficeFields(DbfTable& table) {
  table.fields.clear();
  for (size_t i = 0; i < std::size(kStarOfficeFields); ++i) {
    const StarOfficeField& f = kStarOfficeFields[i];
    DbfDefineField(table, i, f.name, f.type, f.length);
  }
}

// Each call starts from an empty table, so two exports never share a layout or a status.
int WritePelkDbf(const std::string& path, const ListCopy& copy, const DbaseSettings& settings,
                 const DbaseProgress& progress) {
  DbfTable table;
  DefinePelkDbfFields(table, settings);
  return WriteTable(path, table, copy, settings, kPelkFields, progress);
}

// Here the settings serve only the group filter, because StarOffice column names are fixed.
int WriteStarOfficeDbf(const std::string& path, const ListCopy& copy, const DbaseSettings& settings,
                       const DbaseProgress& progress) {
  DbfTable table;
  DefineStarOfficeFields(table);
  return WriteTable(path, table, copy, settings, kStarOfficeFields, progress);
}

}  // namespace exports
