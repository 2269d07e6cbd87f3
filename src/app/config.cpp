/*
 * Holds the run's one Config in a function-local static. LoadDefaults resets it and names Pelk.CFG
 * in the program directory as the configuration file. Reading and applying do nothing here.
 */
#include "app/config.h"

#include "app/program_dir.h"

namespace app {

std::string ConfigFileName;

Config& TheConfig() {
  static Config config;
  return config;
}

Config DefaultConfig() {
  Config c;
  return c;
}

void LoadDefaults() {
  TheConfig() = DefaultConfig();
  ConfigFileName = ProgramDir() + "Pelk.CFG";
}

void ApplyConfigText(std::string_view, Config&, const std::function<void(const std::string&)>&) {}
void ReadConfigFile() {}
void ShowConfigMissing(const std::string&) {}
void ShowTokenError(const std::string&, const std::string&) {}
void ApplyConfigToToolkit() {}

}  // namespace app
