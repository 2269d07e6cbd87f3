// The windows of the configuration reader's problems, drawn over the main
// background; each waits for a key.
#pragma once

#include <string>

#include "core/config.h"

namespace screen {

void ShowConfigMissing(const std::string& fileName);
void ShowTokenError(const std::string& fileName, const std::string& keyLine);

// Both windows, for core::ReadConfigFile.
core::ConfigProblems ConfigWindows();

}  // namespace screen
