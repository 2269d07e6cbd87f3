// Screen tests of the exports: the virtual console and fake clock, a program
// directory of the test's own (log, side files, export directory), the
// configuration defaults, a list of the test's own, and a stand-in for the
// print spooler that keeps each job in a file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "core/run_flags.h"
#include "export/printer.h"
#include "export_records.h"
#include "platform/program_dir.h"
#include "store/address_list.h"
#include "support/tui_screen_fixture.h"

namespace exporttest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ExportScreenTest : public tuitest::ScreenTest {
 protected:
  void SetUp() override {
    tuitest::ScreenTest::SetUp();
    std::string templ = "/tmp/pelk-export-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ + "/";
    platform::SetProgramDir(dir);
    core::LoadDefaults();
    core::TheConfig().ADRESSDATEI = dir + "MyPLK.TXT";
    std::filesystem::create_directory(dir + "EXPORT");
    core::LogOn = true;
    core::ExportDone = true;
    list = std::make_unique<store::AddressList>();
    printed = dir + "printed.prn";
    exports::SetSpoolerCommand({"/bin/sh", "-c", "cat > \"$0\"", printed});
  }
  void TearDown() override {
    exports::SetSpoolerCommand({"lp", "-o", "raw"});
    list.reset();
    tuitest::ScreenTest::TearDown();
    platform::SetProgramDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string Log() const { return ReadFile(dir + "Pelk.LOG"); }
  std::string Printed() const { return ReadFile(printed); }
  bool WasPrinted() const { return std::filesystem::exists(printed); }

  std::string dir;
  std::string printed;
  std::unique_ptr<store::AddressList> list;
};

}  // namespace exporttest
