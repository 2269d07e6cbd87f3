// Stand-in for libFuzzer when the compiler is not clang: feeds the target
// random buffers and mutations of the seed files in tests/fuzz/corpus/<name>/.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Defined by the fuzz target linked together with this driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  // The first argument is the run count, 10000 by default. An argument that is not a number gives
  // 0, so only the seeds run.
  long runs = argc > 1 ? std::atol(argv[1]) : 10000;
  std::vector<std::vector<uint8_t>> seeds;
  std::string name = std::filesystem::path(argv[0]).filename().string();
  // The corpus folder is named after the binary. The error_code turns a missing folder into zero
  // seeds instead of an exception.
  std::filesystem::path dir = std::filesystem::path(PELK_FUZZ_CORPUS) / name;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
  // The fixed seed makes every session repeat the same inputs.
  std::mt19937 rng(12345);
  std::vector<uint8_t> buf;
  for (long i = 0; i < runs; ++i) {
    // Even runs apply 1 to 8 random edits to a copy of a seed. Odd runs, or every run when there
    // are no seeds, use random bytes of length 0 to 2047.
    if (!seeds.empty() && i % 2 == 0) {
      buf = seeds[rng() % seeds.size()];
      int edits = 1 + rng() % 8;
      for (int k = 0; k < edits; ++k) {
        switch (rng() % 4) {
          case 0: if (!buf.empty()) buf[rng() % buf.size()] = uint8_t(rng()); break;
          case 1: buf.insert(buf.begin() + (buf.empty() ? 0 : rng() % buf.size()), uint8_t(rng())); break;
          case 2: if (!buf.empty()) buf.erase(buf.begin() + rng() % buf.size()); break;
          // Truncates to a random shorter length, possibly empty.
          case 3: if (!buf.empty()) buf.resize(rng() % buf.size()); break;
        }
      }
    } else {
      buf.resize(rng() % 2048);
      for (auto& b : buf) b = uint8_t(rng());
    }
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  std::printf("%s: %ld runs, %zu seeds\n", name.c_str(), runs, seeds.size());
  return 0;
}
