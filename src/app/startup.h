// Start-up of Pelk in its fixed order, the main loop, the orderly quit.
#pragma once

#include <string>
#include <vector>

namespace store {
struct AddressList;
}

namespace app {

// Runs the program on the list from the console set-up to the orderly quit
// and gives the exit code. Failures that end the program come as
// platform::RuntimeError. The console must be installed
// (platform::SetConsole) before.
int RunPelk(store::AddressList& list, const std::vector<std::string>& args);

}  // namespace app
