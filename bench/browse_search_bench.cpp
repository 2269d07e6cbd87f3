// The global search over a full list of 9999 addresses with a pattern that
// matches nothing, so the walk visits all 18 fields of every address: once
// with every field filled (the case that takes longest), once with the
// fields the data-file benchmark fills (name, address, one telephone number,
// e-mail, birthday; the rest empty, as in most address books).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "browse/global_search.h"
#include "platform/cp850.h"
#include "store/address_list.h"
#include "tui/dialogs.h"

using namespace platform::literals;

namespace {

void FillList(store::AddressList& list, bool everyField) {
  std::mt19937 rng(42);
  const std::string_view syllables[] = {"mei"_cp, "er"_cp,  "schu"_cp, "ster"_cp, "bau"_cp, "mann"_cp, "wag"_cp,
                                        "ner"_cp, "kl"_cp,  "ein"_cp,  "ha"_cp,   "ns"_cp,  "ro"_cp,   "th"_cp,
                                        "fi"_cp,  "sch"_cp, "mül"_cp,  "ler"_cp,  "bec"_cp, "ker"_cp};
  auto word = [&](int parts) {
    std::string w;
    for (int i = 0; i < parts; ++i) w += syllables[rng() % 20];
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  };
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  store::ResetList(list);
  list.Slots[0] = std::make_unique<store::AddressRecord>(store::HeaderRecord());
  for (int i = 1; i <= store::MaxAddresses; ++i) {
    auto r = std::make_unique<store::AddressRecord>();
    r->Name.assign_clean(word(2 + static_cast<int>(rng() % 2)));
    r->Vorname.assign_clean(word(1 + static_cast<int>(rng() % 2)));
    r->Strasse.assign_clean(word(2) + "str. " + std::to_string(rng() % 200));
    r->Land.assign_clean("D");
    r->PLZ.assign_clean(digits(5));
    r->Ort.assign_clean(word(3));
    r->Telefon1.assign_clean("0" + digits(3) + "/" + digits(6));
    r->Geboren.assign_clean("01.02.19" + digits(2));
    r->eMail.assign_clean(word(2) + "." + word(2) + "@example.org");
    if (everyField) {
      r->TelefonK1.assign_clean("privat");
      r->Telefon2.assign_clean("0" + digits(3) + "/" + digits(7));
      r->TelefonK2.assign_clean(word(2));
      r->Telefon3.assign_clean("0170/" + digits(7));
      r->TelefonK3.assign_clean("Handy");
      r->Fax.assign_clean("0" + digits(3) + "/" + digits(6));
      r->User0.assign_clean(word(4) + " " + word(3) + " " + word(3));
      r->User1.assign_clean(word(3));
      r->User2.assign_clean(word(3));
    }
    list.Slots[static_cast<size_t>(i)] = std::move(r);
  }
  list.AddressCount = store::MaxAddresses;
  store::SortAddresses(list, 1, list.AddressCount);
}

void BM_SearchAddressesNoMatch(benchmark::State& state) {
  auto owned = std::make_unique<store::AddressList>();
  store::AddressList& list = *owned;
  FillList(list, state.range(0) != 0);
  tui::SetSoundOn(false);  // the beep at the end of the walk needs no console
  int hits = 0;
  for (auto _ : state) {
    const bool walked = browse::SearchAddresses(list, "*XYZZY*", [&](int, int, std::string_view) {
      ++hits;
      return true;
    });
    benchmark::DoNotOptimize(walked);
  }
  if (hits != 0) state.SkipWithError("the pattern matched");
  state.SetItemsProcessed(state.iterations() * int64_t(store::MaxAddresses) * 18);
  store::ResetList(list);
}
// Argument 1: every field filled; 0: the usual ones.
BENCHMARK(BM_SearchAddressesNoMatch)->ArgName("everyField")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
