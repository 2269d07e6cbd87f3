// A whole Pelkup run over any bytes: the first byte picks the old version
// whose header leads the file, the rest follows as records (whole, torn or
// foreign). The run ends with 0 or 99; either Pelk.DAT stays exactly as it
// was, or it was converted: then PelkAlt.DAT holds the input and Pelk.DAT
// one 464-byte record per old record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "convert/pelkup.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Made afresh for every input and removed after it, so nothing is left
// however the fuzzer stops between inputs.
const std::string& WorkDir() {
  static const std::string dir = [] {
    const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    return base + "/pelk_fuzz_convert_" + std::to_string(::getpid()) + "/";
  }();
  return dir;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  struct Layout {
    const char* text;
    size_t size;
  };
  static constexpr Layout kLayouts[] = {{"1.20", 383}, {"1.30", 434}, {"1.40", 434}, {"1.50", 454}};
  const Layout& layout = kLayouts[data[0] % 4];
  // Header record of that version, then the rest of the input.
  std::string file(layout.size, '\0');
  const std::string name = std::string("PelkDatenVersion ") + layout.text;
  file[0] = static_cast<char>(name.size());
  file.replace(1, name.size(), name);
  file.append(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::string& dir = WorkDir();
  fs::create_directories(dir);
  std::ofstream(dir + "Pelk.DAT", std::ios::binary) << file;

  std::istringstream in("RHX BRUU\n");
  std::ostringstream out;
  convert::PelkupIo io;
  io.in = &in;
  io.out = &out;
  io.dir = dir;
  const int code = convert::RunPelkup(io);
  Check(code == 0 || code == 99);

  if (fs::exists(dir + "PelkAlt.DAT")) {
    Check(code == 0);
    Check(ReadFile(dir + "PelkAlt.DAT") == file);
    Check(file.size() % layout.size == 0);
    const std::string converted = ReadFile(dir + "Pelk.DAT");
    Check(converted.size() == file.size() / layout.size * 464);
    Check(converted.compare(1, 21, "PelkDatenVersion 1.80") == 0);
  } else {
    Check(ReadFile(dir + "Pelk.DAT") == file);
  }
  Check(!fs::exists(dir + "PelkNeu.DAT"));
  fs::remove_all(dir);
  return 0;
}
