// Pelkcard: vCards in and out of Pelk's data file, sync with a vdir, and the
// look-up for mutt.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "card/run.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    const int code = card::RunPelkcard(args, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? code : card::kExitError;
  } catch (const platform::RuntimeError& e) {
    std::cerr << "Pelkcard: " << (e.detail.empty() ? e.what() : e.detail.c_str()) << '\n';
    return card::kExitError;
  }
}
