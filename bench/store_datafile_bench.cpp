// Reading (with normalising and sorting) and writing a data file of 9999
// addresses, the largest the list holds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "platform/files.h"
#include "store/data_file_codec.h"

namespace {

// A data file as users have them: many shared surnames, unsorted.
std::string MakeFile() {
  std::mt19937 rng(42);
  const char* syllables[] = {"mei", "er", "schu", "ster", "bau", "mann", "wag", "ner", "kl", "ein",
                             "ha", "ns", "ro", "th", "fi", "sch", "mül", "ler", "bec", "ker"};
  auto word = [&](int parts) {
    std::string w;
    for (int i = 0; i < parts; ++i) w += syllables[rng() % 20];
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  };
  std::string file;
  store::AddressRecord h = store::HeaderRecord();
  file.append(reinterpret_cast<const char*>(&h), sizeof h);
  for (int i = 0; i < store::MaxAddresses; ++i) {
    store::AddressRecord r{};
    r.Name.set(word(2 + static_cast<int>(rng() % 2)));
    r.Vorname.set(word(1 + static_cast<int>(rng() % 2)));
    r.Strasse.set(word(2) + "str. " + std::to_string(rng() % 200));
    r.PLZ.set(std::to_string(10000 + rng() % 89999));
    r.Ort.set(word(3));
    r.Land.set("D");
    r.Telefon1.set("0" + std::to_string(rng()));
    r.eMail.set(word(2) + "@example.org");
    r.Geboren.set("01.02.1970");
    store::SetJumpMark(r, static_cast<int>(rng() % 50 == 0 ? 1 + rng() % 7 : 0));
    store::SetGruppen(r, rng() & 0x1FF);
    file.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return file;
}

std::string TempDir() {
  char tmpl[] = "/tmp/pelk_bench_XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  return std::string(tmpl) + "/";
}

void BM_ReadNormaliseSort(benchmark::State& state) {
  auto owned = std::make_unique<store::AddressList>();
  store::AddressList& list = *owned;
  const std::string dir = TempDir();
  const std::string path = dir + "Pelk.DAT";
  platform::ReplaceFileAtomically(path, MakeFile());
  for (auto _ : state) {
    // As the program reads it: one read into the block the list keeps.
    store::DataFileBytes bytes;
    store::ReadDataFileBytes(path, SIZE_MAX, bytes);
    store::LoadResult r = store::LoadAddresses(list, std::move(bytes));
    benchmark::DoNotOptimize(r);
    if (list.AddressCount != store::MaxAddresses) state.SkipWithError("not all addresses read");
  }
  store::ResetList(list);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadNormaliseSort)->Unit(benchmark::kMillisecond);

void BM_SortOnly(benchmark::State& state) {
  auto owned = std::make_unique<store::AddressList>();
  store::AddressList& list = *owned;
  const std::string file = MakeFile();
  for (auto _ : state) {
    state.PauseTiming();
    store::ResetList(list);
    store::LoadResult r = store::LoadAddresses(list, file);
    // Shuffle back into file order by loading without the sort is not
    // possible; sorting an already sorted list is the common case at save.
    state.ResumeTiming();
    store::SortAddresses(list, 1, list.AddressCount);
    benchmark::DoNotOptimize(r);
  }
  store::ResetList(list);
}
BENCHMARK(BM_SortOnly)->Unit(benchmark::kMillisecond);

void BM_WriteBack(benchmark::State& state) {
  auto owned = std::make_unique<store::AddressList>();
  store::AddressList& list = *owned;
  const std::string dir = TempDir();
  const std::string path = dir + "Pelk.DAT";
  store::LoadAddresses(list, MakeFile());
  for (auto _ : state) {
    // Serialise, write to a temporary file, fsync, rename, fsync the directory.
    const std::string image = store::SerialiseAddresses(list);
    if (!platform::ReplaceFileAtomically(path, image)) state.SkipWithError("write failed");
  }
  store::ResetList(list);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond);

}  // namespace
