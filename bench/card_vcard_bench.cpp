// Pelkcard's work on 9999 addresses, in the process: export as vCard 3.0,
// import of those vCards into an empty list, one query.
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// for the medians; bench/card_compare.sh measures the whole programs beside
// khard and abook.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "card/export.h"
#include "card/import.h"
#include "card/query.h"
#include "store/address_list.h"

namespace {

// Fills slots 1 to MaxAddresses behind the header in slot 0 and sorts them, so every benchmark
// starts from identical data. Fields vary with i modulo 2, 3, 5 and 7; for example, address 21
// gets Telefon2 (divisible by 3) and group 1 (divisible by 7).
std::unique_ptr<store::AddressList> MakeList() {
  auto list = std::make_unique<store::AddressList>();
  list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  // Picked by i % 5, so the five towns take turns; address 7 gets towns[2].
  const char* towns[] = {"Berlin", "Hamburg", "M\x81nchen", "K\x94ln", "Frankfurt"};
  for (int32_t i = 1; i <= store::MaxAddresses; ++i) {
    auto r = std::make_unique<store::AddressRecord>();
    const std::string n = std::to_string(i);
    r->Name.set("M\x81ller-" + n);
    // Every fifth address, i divisible by 5, gets "Anna".
    r->Vorname.set(i % 5 ? "J\x81rgen" : "Anna");
    r->Strasse.set("Hauptstra\xE1" "e " + n);
    r->PLZ.set(std::to_string(10000 + i));
    r->Ort.set(towns[i % 5]);
    r->Land.set("D");
    r->Telefon1.set("0221 " + n);
    r->TelefonK1.set(i % 2 ? "privat" : "B\x81ro");
    if (i % 3 == 0) r->Telefon2.set("0171 " + n);
    r->Geboren.set("17.05.1970");
    r->eMail.set("person" + n + "@example.org");
    r->User0.set("Notiz " + n);
    // Only addresses divisible by 7 get group value 1: 1428 of the 9999.
    store::SetGruppen(*r, i % 7 == 0 ? 1u : 0u);
    list->Slots[size_t(i)] = std::move(r);
  }
  list->AddressCount = store::MaxAddresses;
  // Sorting starts at index 1, so the header in slot 0 stays where it is.
  store::SortAddresses(*list, 1, list->AddressCount);
  return list;
}

void BM_Export9999(benchmark::State& state) {
  const auto list = MakeList();
  const card::Labels labels = card::DefaultLabels();
  for (auto _ : state) {
    int n = 0;
    // n receives the number of exported addresses; the run is marked failed unless it equals
    // MaxAddresses.
    std::string text = card::ExportAll(*list, {}, labels, {}, &n);
    benchmark::DoNotOptimize(text);
    if (n != store::MaxAddresses) state.SkipWithError("not every address exported");
  }
}
BENCHMARK(BM_Export9999)->Unit(benchmark::kMillisecond);

void BM_Import9999(benchmark::State& state) {
  const auto source = MakeList();
  const card::Labels labels = card::DefaultLabels();
  // The vCard text is built once, outside the loop, so only the import is timed.
  const std::string text = card::ExportAll(*source, {}, labels, {}, nullptr);
  for (auto _ : state) {
    // A fresh empty list with its header and a new card state are made untimed, so each iteration
    // imports into an empty list.
    state.PauseTiming();
    auto list = std::make_unique<store::AddressList>();
    list->Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
    card::State cardState;
    state.ResumeTiming();
    // One in-memory file; files.at(0) is its result.
    const card::ImportResult r = card::ImportFiles(*list, cardState, labels, {{"all.vcf", text, false}});
    if (r.files.at(0).added != store::MaxAddresses) state.SkipWithError("not every card added");
    state.PauseTiming();
    // Freeing the 9999 records is kept out of the timing as well.
    list.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Import9999)->Unit(benchmark::kMillisecond);

void BM_Query9999(benchmark::State& state) {
  const auto list = MakeList();
  for (auto _ : state) {
    int found = 0;
    // Only address 4711 has an e-mail containing "person4711@", so exactly one hit is expected.
    std::string out = card::QueryAddresses(*list, "person4711@", false, &found);
    benchmark::DoNotOptimize(out);
    if (found != 1) state.SkipWithError("query found the wrong count");
  }
}
BENCHMARK(BM_Query9999)->Unit(benchmark::kMillisecond);

}  // namespace
