// Pelkcard's reading of the data file: an in-place rewrite of Pelk that a
// kill cut short is finished first, so that the cards come from the saved
// addresses and not from a half-written file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "card/data_file.h"
#include "card_fixture.h"
#include "platform/files.h"
#include "platform/redo_file.h"
#include "store/data_file_codec.h"

namespace {

using cardtest::Record;

class CardDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = "/tmp/pelk-card-data-XXXXXX";
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ + "/";
    if (const char* x = std::getenv("XDG_STATE_HOME")) oldState_ = x;
    ::setenv("XDG_STATE_HOME", (dir_ + "state").c_str(), 1);
    data_ = dir_ + "Pelk.DAT";
  }
  void TearDown() override {
    if (oldState_) {
      ::setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_, data_;
  std::optional<std::string> oldState_;
};

}  // namespace

TEST_F(CardDataFile, AnInterruptedRewriteIsFinishedBeforeTheFileIsRead) {
  auto before = cardtest::List({Record({.name = "Alt", .vorname = "Anna"}), Record({.name = "Bleibt"})});
  auto after = cardtest::List({Record({.name = "Neu", .vorname = "Nina"}), Record({.name = "Bleibt"}),
                               Record({.name = "Dazu"})});
  const std::string oldBytes = store::SerialiseAddresses(*before);
  const std::string newBytes = store::SerialiseAddresses(*after);
  // The kill came a few bytes into the overwrite: a torn file and a whole redo file.
  ASSERT_TRUE(platform::ReplaceFileAtomically(data_, newBytes.substr(0, 300) + oldBytes.substr(300)));
  struct stat st {};
  ASSERT_EQ(::stat(data_.c_str(), &st), 0);
  const std::string redo = platform::RedoFilePath(data_, true);
  ASSERT_TRUE(platform::ReplaceFileAtomically(redo, platform::EncodeRedo(newBytes, st.st_dev, st.st_ino)));

  store::AddressList list;
  ASSERT_EQ(card::LoadDataFile(data_, list), card::LoadStatus::Ok);
  ASSERT_EQ(list.AddressCount, 3);
  EXPECT_EQ(list.Slot(1).Name.get(), "Bleibt");
  EXPECT_EQ(list.Slot(3).Name.get(), "Neu");
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(data_, bytes));
  EXPECT_EQ(bytes, newBytes);
  EXPECT_FALSE(std::filesystem::exists(redo));
}
