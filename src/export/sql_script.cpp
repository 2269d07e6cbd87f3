/*
 * Turns the address list into a MySQL script: a fixed head that names the character set and drops
 * and recreates table Pelk, then one INSERT per address slot. SqlText quotes each text, SqlDate
 * converts the birthday, and every line ends CR LF. The ID value 0 lets the server's
 * auto-increment assign it.
 */
#include "export/sql_script.h"

namespace exports {
namespace {

constexpr std::string_view kEol = "\r\n";

// The column order here must match the value order in SqlScript; a new column means changing both.
constexpr std::string_view kHead[] = {
    "SET NAMES cp850;",
    "# MySQL table for Pelk version 1.80",
    "",
    "# delete table if already exists",
    "DROP TABLE IF EXISTS Pelk;",
    "",
    "# create a new table",
    "CREATE table Pelk (",
    "  ID int unsigned not null auto_increment primary key,",
    "  Name char(30) DEFAULT '' NOT NULL,",
    "  Vorname char(30) DEFAULT '',",
    "  Strasse char(30) DEFAULT '',",
    "  Land char(3) DEFAULT '',",
    "  PLZ char(10) DEFAULT '',",
    "  Ort char(30) DEFAULT '',",
    "  Telefon1 char(20) DEFAULT '',",
    "  TelefonK1 char(15) DEFAULT '',",
    "  Telefon2 char(20) DEFAULT '',",
    "  TelefonK2 char(15) DEFAULT '',",
    "  Telefon3 char(20) DEFAULT '',",
    "  TelefonK3 char(15) DEFAULT '',",
    "  Fax char(20) DEFAULT '',",
    "  Geboren Date DEFAULT '1900-01-01',",
    // The e-mail field holds 55 characters; a narrower column refuses them.
    "  eMail char(55) DEFAULT '',",
    "  User0 char(55) DEFAULT '',",
    "  User1 char(25) DEFAULT '',",
    "  User2 char(25) DEFAULT '',",
    "  key IdxName (Name)",
    ");",
    "",
    "#insert values",
    "",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Assumes digits only; SqlDate checks them with IsDigit first.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Gregorian rule: 2000 is a leap year, 1900 is not. month must be 1..12, which SqlDate checks
// before calling.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Example: O'Hara becomes 'O\'Hara'.
std::string SqlText(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\0') {
      out += "\\0";
      continue;
    }
    if (c == '\'' || c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '\'';
  return out;
}

std::string SqlDate(std::string_view g) {
  // Only the exact form DD.MM.YYYY passes; an empty birthday gives NULL here.
  if (g.size() != 10 || g[2] != '.' || g[5] != '.') return "NULL";
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!IsDigit(g[i])) return "NULL";
  const int day = Number(g.substr(0, 2));
  const int month = Number(g.substr(3, 2));
  const int year = Number(g.substr(6, 4));
  // The range of the DATE type.
  if (year < 1000 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return "NULL";
  std::string out = "'";
  // Built from the original digits, so leading zeros stay.
  out.append(g.substr(6, 4)).append("-").append(g.substr(3, 2)).append("-").append(g.substr(0, 2));
  out += '\'';
  return out;
}

std::string SqlScript(const store::AddressList& list) {
  std::string out;
  out.reserve(2048 + size_t(list.AddressCount) * 200);
  for (std::string_view line : kHead) out.append(line).append(kEol);
  // Every slot is written; the group filter is not applied here.
  for (int32_t i = 1; i <= list.AddressCount; ++i) {
    const store::AddressRecord& r = list.Slot(i);
    out += "INSERT INTO Pelk values (0,";
    for (std::string_view v : {r.Name.view(), r.Vorname.view(), r.Strasse.view(), r.Land.view(), r.PLZ.view(),
                               r.Ort.view(), r.Telefon1.view(), r.TelefonK1.view(), r.Telefon2.view(),
                               r.TelefonK2.view(), r.Telefon3.view(), r.TelefonK3.view(), r.Fax.view()})
      out.append(SqlText(v)).append(",");
    // Unquoted NULL or a quoted date.
    out.append(SqlDate(r.Geboren.view())).append(",");
    out.append(SqlText(r.eMail.view())).append(",");
    out.append(SqlText(r.User0.view())).append(",");
    out.append(SqlText(r.User1.view())).append(",");
    out.append(SqlText(r.User2.view()));
    out.append(");").append(kEol);
  }
  return out;
}

}  // namespace exports
