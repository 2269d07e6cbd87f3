// The usage text of Pelkbday ("/?").
#pragma once

namespace bday {

void PrintUsage();

}  // namespace bday
