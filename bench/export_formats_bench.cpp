// Each export of the formats menu over 9999 addresses, file written and
// synced included (the dBase thread's 2 ms pause per address left out).
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// for the medians.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "export/dbase_tables.h"
#include "export/gmx_csv.h"
#include "export/latex_letter.h"
#include "export/phonebook_files.h"
#include "export/sql_script.h"
#include "platform/files.h"
#include "store/address_list.h"
#include "tel/country_prefix.h"

namespace {

// 9999 addresses with fields of typical length, umlauts, foreign countries
// and every telephone field in use now and then.
std::unique_ptr<store::AddressList> MakeList() {
  auto list = std::make_unique<store::AddressList>();
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  // Chosen by i % 7: three of every seven addresses get "D" and one gets an empty country.
  const char* lands[] = {"D", "D", "D", "CH", "A", "", "F"};
  for (int32_t i = 1; i <= store::MaxAddresses; ++i) {
    auto r = std::make_unique<store::AddressRecord>();
    const std::string n = std::to_string(i);
    r->Name.set("M\x81ller-" + n);
    // Every fifth address has an empty first name.
    r->Vorname.set(i % 5 ? "J\x94rg " + n : "");
    r->Strasse.set("Hauptstra\xE1" "e " + n);
    r->Land.set(lands[i % 7]);
    r->PLZ.set(std::to_string(10000 + i));
    r->Ort.set("K\x94ln");
    // Telefon1 has the "0221/" prefix unless i is divisible by 3; address 6 gets just "6".
    r->Telefon1.set((i % 3 ? "0221/" : "") + n);
    r->TelefonK1.set(i % 4 ? "privat" : "");
    r->Telefon2.set(i % 2 ? "0171-" + n : "");
    // Only every ninth address has a Telefon3; address 9 gets "#9 9".
    r->Telefon3.set(i % 9 ? "" : "#9 " + n);
    r->Fax.set(i % 6 ? "" : "0221 9" + n);
    r->Geboren.set(i % 8 ? "06.12.1970" : "");
    r->eMail.set("jo" + n + "@example.org");
    r->User0.set("Notiz 100% mit \"Quote\" und Apostroph's");
    // Sets exactly one of bits 0 to 8; address 10 gets bit 1, value 2.
    store::SetGruppen(*r, 1u << (i % 9));
    list->Slots[size_t(i)] = std::move(r);
  }
  list->AddressCount = store::MaxAddresses;
  list->CurrentIndex = 1;
  list->OwnAddressIndex = 2;
  // The list is never sorted here, so the slots stay in the order of i.
  return list;
}

// Built on the first call and shared by every benchmark; the static keeps it until the program
// ends.
const store::AddressList& List() {
  static const std::unique_ptr<store::AddressList> list = MakeList();
  return *list;
}

// A snapshot of the header and all addresses in slot order, made once from List() and handed to
// both dBase writers.
const exports::ListCopy& Copy() {
  static const exports::ListCopy copy = [] {
    exports::ListCopy c;
    c.header = List().Slot(0);
    for (int32_t i = 1; i <= List().AddressCount; ++i) c.addresses.push_back(List().Slot(i));
    return c;
  }();
  return copy;
}

// mkdtemp replaces XXXXXX with a unique name and creates the folder. If that fails, the files go
// straight into /tmp/. The trailing slash in both cases lets callers append a file name.
const std::string& Dir() {
  static const std::string dir = [] {
    std::string templ = "/tmp/pelk-bench-export-XXXXXX";
    return ::mkdtemp(templ.data()) ? templ + "/" : std::string("/tmp/");
  }();
  return dir;
}

exports::PhoneBookSettings PhoneSettings() {
  exports::PhoneBookSettings s;
  s.exportPrefix = "";
  s.areaCode = "0221";
  // The lambda remembers one prefix per country, so each country is looked up once. It is mutable
  // so that it may fill its own map. std::less<> lets find take the string_view without building a
  // string.
  s.countryPrefix = [cache = std::map<std::string, std::string, std::less<>>()](std::string_view land) mutable {
    auto it = cache.find(land);
    if (it == cache.end())
      it = cache.emplace(std::string(land), tel::LookupCountryPrefixIn("CH 0041\r\nA 0043\r\n", land)).first;
    return it->second;
  };
  return s;
}

// Each iteration builds the text and replaces the file, so the time covers both. A failed write
// marks the benchmark as failed, but the loop goes on.
template <typename Build>
void WriteText(benchmark::State& state, const char* file, Build build) {
  const std::string path = Dir() + file;
  for (auto _ : state) {
    const std::string text = build();
    if (!platform::ReplaceFileAtomically(path, text)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_PelkDbf(benchmark::State& state) {
  exports::DbaseSettings s;
  s.userLabels = {"Notiz", "User1", "User2"};
  for (auto _ : state)
    if (exports::WritePelkDbf(Dir() + "Pelk.DBF", Copy(), s) != 0) state.SkipWithError("write failed");
}

void BM_StarOfficeDbf(benchmark::State& state) {
  for (auto _ : state)
    if (exports::WriteStarOfficeDbf(Dir() + "Adressen.DBF", Copy(), {}) != 0) state.SkipWithError("write failed");
}

void BM_CallerId(benchmark::State& state) {
  // PhoneSettings() is called inside build, so each iteration starts with an empty prefix cache.
  WriteText(state, "CallerID.txt", [] { return exports::CallerIdBook(List(), PhoneSettings()); });
}

void BM_CapiTel(benchmark::State& state) {
  WriteText(state, "CapiTel.Nam", [] { return exports::CapiTelBook(List(), PhoneSettings()); });
}

void BM_FaxWorks(benchmark::State& state) {
  WriteText(state, "FaxWorks.PBK", [] { return exports::FaxWorksBook(List()); });
}

void BM_Gmx(benchmark::State& state) {
  WriteText(state, "gmx.csv", [] { return exports::GmxCsv(List()); });
}

void BM_Sql(benchmark::State& state) {
  WriteText(state, "Pelk.SQL", [] { return exports::SqlScript(List()); });
}

// One letter, whatever the size of the list.
void BM_LatexLetter(benchmark::State& state) {
  // Always Slot(2) and Slot(1), so the work does not grow with the list.
  WriteText(state, "letter.TeX", [] { return exports::LatexLetter(List().Slot(2), List().Slot(1)); });
}

BENCHMARK(BM_PelkDbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarOfficeDbf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallerId)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapiTel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaxWorks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gmx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatexLetter)->Unit(benchmark::kMillisecond);

// The scratch directory goes when the program ends (made first, so that it
// outlives this object).
struct RemoveDir {
  // Calling Dir() here constructs its static first. Statics are destroyed in reverse order, so the
  // folder name still exists in the destructor.
  RemoveDir() { Dir(); }
  ~RemoveDir() {
    std::error_code ec;
    // Only the folder that mkdtemp made is removed, never the /tmp/ fallback. The error_code
    // overload keeps a failure from throwing at program end.
    if (Dir() != "/tmp/") std::filesystem::remove_all(Dir(), ec);
  }
} const g_removeDir;

}  // namespace
