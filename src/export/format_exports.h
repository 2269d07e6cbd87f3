// The entries of the export menu that write foreign formats: dBase tables,
// phone books, the GMX address book, the LaTeX letter and the SQL script.
#pragma once

#include "store/address_list.h"

namespace exports {

void ExportPelkDbf(store::AddressList& list);     // Pelk.DBF in the background
void ExportCallerId(store::AddressList& list);
void WriteLatexLetter(store::AddressList& list);  // current address
void ExportFaxWorks(store::AddressList& list);
void ExportStarOffice(store::AddressList& list);  // Adressen.DBF in the background
void ExportCapiTel(store::AddressList& list);
void ExportSql(store::AddressList& list);
void ExportGmx(store::AddressList& list);

}  // namespace exports
